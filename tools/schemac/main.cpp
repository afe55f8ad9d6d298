// Builds the shipped system database from the schema files and the template rows.
// Usage: schemac <output.db> <data folder> <schema file>...
#include <filesystem>
#include <iostream>

#include "db/schemafile.h"

namespace fs = std::filesystem;

namespace {

// Creates the tables and loads their rows into a new file; false after reporting an error.
bool build(const fs::path& file, const fs::path& dataDir, int count, char** schemaFiles) {
    auto db = vorlan::db::Database::create(file);
    for (int i = 0; i < count; ++i)
        for (const auto& t : vorlan::db::readSchemaFile(schemaFiles[i])) db.createTable(t);
    if (!fs::is_directory(dataDir)) return true;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        if (entry.path().extension() != ".csv") continue;
        const std::string table = entry.path().stem().string();
        // A data file without its table is a mistake in the shipped data.
        if (!db.hasTable(table)) {
            std::cerr << "schemac: " << entry.path().filename() << " has no table\n";
            return false;
        }
        vorlan::db::loadCsvRows(db, table, entry.path());
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: schemac <output.db> <data folder> <schema file>...\n";
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path tmp = out.string() + ".tmp";
    try {
        fs::create_directories(out.parent_path());
        fs::remove(tmp);
        if (!build(tmp, argv[2], argc - 3, argv + 3)) {
            fs::remove(tmp);
            return 1;
        }
        fs::rename(tmp, out);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "schemac: " << e.what() << "\n";
        fs::remove(tmp);
        return 1;
    }
}
