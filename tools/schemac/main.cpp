// Builds the shipped system database from the schema files and the template rows.
// Usage: schemac <output.db> <data folder> <schema file>...
#include <filesystem>
#include <iostream>

#include "db/schemafile.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: schemac <output.db> <data folder> <schema file>...\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[1];
    const fs::path dataDir = argv[2];
    const fs::path tmp = out.string() + ".tmp";
    try {
        fs::create_directories(out.parent_path());
        fs::remove(tmp);
        {
            auto db = vorlan::db::Database::create(tmp);
            for (int i = 3; i < argc; ++i)
                for (const auto& t : vorlan::db::readSchemaFile(argv[i])) db.createTable(t);
            for (const auto& name : db.tableNames()) {
                fs::path csv = dataDir / (name + ".csv");
                if (fs::exists(csv)) vorlan::db::loadCsvRows(db, name, csv);
            }
            // A data file without its table is a mistake in the shipped data.
            for (const auto& entry : fs::directory_iterator(dataDir)) {
                if (entry.path().extension() != ".csv") continue;
                if (!db.hasTable(entry.path().stem().string())) {
                    std::cerr << "schemac: " << entry.path().filename() << " has no table\n";
                    return 1;
                }
            }
        }
        fs::rename(tmp, out);
    } catch (const std::exception& e) {
        std::cerr << "schemac: " << e.what() << "\n";
        fs::remove(tmp);
        return 1;
    }
    return 0;
}
