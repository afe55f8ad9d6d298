/*
 * Turns schema text into table definitions and CSV text into inserted rows. A schema goes line by
 * line through the tokenizer into the parser, which adds fields and indexes to the table opened
 * last, so the order of lines carries meaning. CSV rows are matched by header name against the
 * definition the database gives for the table, converted according to column type and inserted
 * inside one transaction. The two paths share the strict integer reader, and both report bad input
 * by throwing std::runtime_error.
 */
#include "schemafile.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "text.h"

namespace vorlan::db {
namespace {

// Parentheses and commas are tokens of their own even without blanks around them: "Cuenta text(7)"
// gives Cuenta, text, (, 7 and ). A "#" ends the line wherever it stands outside a quoted literal,
// even right after a word.
std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t') { ++i; continue; }
        if (c == '#') break;
        if (c == '(' || c == ')' || c == ',') { out.emplace_back(1, c); ++i; continue; }
        // A quoted literal stays one token with its quotes and doubled quotes as written, so
        // blanks, commas and "#" inside it do not split it. The default option needs this, since
        // it stores the token unchanged as SQL text.
        if (c == '\'') {
            std::size_t j = i + 1;
            while (j < line.size()) {
                // A doubled quote is stepped over as a pair; testing for the single quote first
                // would end 'it''s' after "it".
                if (line[j] == '\'' && j + 1 < line.size() && line[j + 1] == '\'') { j += 2; continue; }
                if (line[j] == '\'') break;
                ++j;
            }
            out.push_back(line.substr(i, j + 1 - i));
            i = j + 1;
            continue;
        }
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '(' && line[j] != ')' && line[j] != ',' &&
               line[j] != '#')
            ++j;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole text as a decimal integer (an optional minus sign, then digits); nullopt when it is
// none or out of range.
std::optional<long long> wholeNumber(const std::string& s) {
    long long v = 0;
    const char* end = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), end, v);
    // from_chars stops at the first character it cannot use, so "12x" reads 12 with p short of the
    // end and is refused here. Empty text, a leading blank and a "+" fail through ec.
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

std::string lowerAscii(std::string s) {
    // tolower is undefined for negative values, which a plain char above 127 may be, hence the
    // cast to unsigned char.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::vector<TableDef> parseSchema(const std::string& src, const std::string& sourceName) {
    std::vector<TableDef> tables;
    std::istringstream in(src);
    std::string line;
    int lineNo = 0;
    // Captures lineNo by reference, so the message carries the line being read when it is called.
    // It always throws, and the code after each call relies on that: later lines index tokens or
    // dereference values the check has just vouched for.
    auto fail = [&](const std::string& what) {
        throw std::runtime_error(sourceName + ":" + std::to_string(lineNo) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++lineNo;
        auto tok = tokenize(line);
        if (tok.empty()) continue;
        std::string head = lowerAscii(tok[0]);
        if (head == "table") {
            if (tok.size() != 2 || !isValidName(tok[1])) fail("expected: table <name>");
            tables.push_back(TableDef{tok[1], {}, {}});
            continue;
        }
        if (tables.empty()) fail("definition outside a table");
        // The reference lasts only for this line of the schema. A later table line may reallocate
        // the vector, so it must not be kept across iterations.
        TableDef& t = tables.back();
        // These words are tested before fields are, so no field can be named index, unique,
        // primary or table, in any case.
        if (head == "index" || head == "unique" || head == "primary") {
            IndexDef ix;
            std::size_t k = 0;
            if (head == "unique") { ix.unique = true; ++k; }
            // A primary index is marked unique as well, so code that looks only at the unique flag
            // still treats it as one.
            if (head == "primary") { ix.primary = true; ix.unique = true; ++k; }
            if (k >= tok.size() || lowerAscii(tok[k]) != "index") fail("expected: [unique|primary] index <name> (<fields>)");
            ++k;
            if (k >= tok.size()) fail("index without a name");
            ix.name = tok[k++];
            if (k >= tok.size() || tok[k] != "(") fail("index without its field list");
            ++k;
            while (k < tok.size() && tok[k] != ")") {
                if (tok[k] == ",") { ++k; continue; }
                IndexField f{tok[k++], false};
                // The lookup sees only the fields read so far, so an index line has to come after
                // the fields it names.
                if (!t.field(f.name)) fail("index field not in the table: " + f.name);
                if (k < tok.size() && (lowerAscii(tok[k]) == "desc" || lowerAscii(tok[k]) == "asc")) {
                    f.descending = lowerAscii(tok[k]) == "desc";
                    ++k;
                }
                ix.fields.push_back(f);
            }
            if (ix.fields.empty()) fail("index without fields");
            t.indexes.push_back(std::move(ix));
            continue;
        }
        if (tok.size() < 2) fail("expected: <field> <type>");
        FieldDef f;
        f.name = tok[0];
        if (!isValidName(f.name)) fail("invalid field name: " + f.name);
        if (t.field(f.name)) fail("field defined twice: " + f.name);
        std::string type = lowerAscii(tok[1]);
        std::size_t k = 2;
        if (type == "text") {
            f.type = FieldType::Text;
            // For "Cuenta text(7)" there are five tokens and k is 2, so k + 2 is 4, the closing
            // parenthesis, and k moves on to 5, where the options start.
            if (k + 2 < tok.size() && tok[k] == "(") {
                const auto size = wholeNumber(tok[k + 1]);
                if (!size || tok[k + 2] != ")") fail("expected text(<size>)");
                // The range is checked on the long long, before the cast to int could cut a huge
                // number down to one that looks valid.
                if (*size < 1 || *size > 255) fail("text size outside 1 to 255");
                f.size = static_cast<int>(*size);
                k += 3;
            } else fail("text needs a size: text(<size>)");
        } else if (type == "boolean") { f.type = FieldType::Boolean; f.size = 1; }
        else if (type == "byte") { f.type = FieldType::Byte; f.size = 1; }
        else if (type == "integer") { f.type = FieldType::Integer; f.size = 2; }
        else if (type == "long") { f.type = FieldType::Long; f.size = 4; }
        else if (type == "counter") { f.type = FieldType::Long; f.size = 4; f.counter = true; }
        else if (type == "currency") { f.type = FieldType::Currency; f.size = 8; }
        else if (type == "single") { f.type = FieldType::Single; f.size = 4; }
        else if (type == "double") { f.type = FieldType::Double; f.size = 8; }
        else if (type == "date") { f.type = FieldType::Date; f.size = 8; }
        else if (type == "memo") { f.type = FieldType::Memo; }
        else if (type == "numeric") { f.type = FieldType::Numeric; f.size = 16; }
        else fail("unknown type: " + tok[1]);
        while (k < tok.size()) {
            std::string opt = lowerAscii(tok[k]);
            // Options may come in either order. A default takes exactly one token, so a value with
            // blanks must be quoted; "default" as the last word falls through to the unknown
            // option error.
            if (opt == "required") { f.required = true; ++k; }
            else if (opt == "default" && k + 1 < tok.size()) { f.defaultValue = tok[k + 1]; k += 2; }
            else fail("unknown option: " + tok[k]);
        }
        t.fields.push_back(std::move(f));
    }
    return tables;
}

std::vector<TableDef> readSchemaFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    // Errors name the file without its directory.
    return parseSchema(ss.str(), file.filename().string());
}

// A quoted cell may hold commas and line breaks, and a doubled quote inside it stands for one:
// a,"x ""y""" gives the cells a and x "y". Carriage returns are dropped outside quotes only, so
// both line ending styles read alike.
std::vector<std::vector<std::string>> parseCsv(const std::string& s) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    // any tells a blank line, which yields no row, from a line holding just "", which yields a row
    // with one empty cell.
    bool quoted = false, any = false;
    std::size_t i = 0;
    // A UTF-8 byte order mark left in place would become part of the first column name, which then
    // would match no field.
    if (s.size() >= 3 && s.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < s.size() && s[i + 1] == '"') { cell += '"'; ++i; }
                else quoted = false;
            } else cell += c;
            continue;
        }
        if (c == '"') { quoted = true; any = true; }
        else if (c == ',') { row.push_back(std::move(cell)); cell.clear(); any = true; }
        else if (c == '\r') continue;
        else if (c == '\n') {
            if (any || !cell.empty()) { row.push_back(std::move(cell)); rows.push_back(std::move(row)); }
            row.clear(); cell.clear(); any = false;
        } else { cell += c; any = true; }
    }
    // The last line may lack its line break, so its row is still pending here.
    if (any || !cell.empty()) { row.push_back(std::move(cell)); rows.push_back(std::move(row)); }
    return rows;
}

std::int64_t loadCsvRows(Database& db, const std::string& table, const std::filesystem::path& csvFile) {
    std::ifstream in(csvFile, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + csvFile.string());
    std::stringstream ss;
    ss << in.rdbuf();
    auto rows = parseCsv(ss.str());
    if (rows.empty()) return 0;
    TableDef def = db.tableDef(table);
    const auto& header = rows[0];
    // Points into def, which must stay alive and unchanged until the last row is in. Entry c
    // belongs to header cell c, so columns may come in any order and some may be left out.
    std::vector<const FieldDef*> fields;
    for (const auto& h : header) {
        const FieldDef* f = def.field(h);
        if (!f) throw std::runtime_error(csvFile.filename().string() + ": the table " + table + " has no column " + h);
        fields.push_back(f);
    }
    // An error in any row throws before the commit at the end, so the rows inserted earlier are
    // not committed either.
    auto tx = db.transaction();
    std::int64_t count = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        auto notA = [&](const char* what, const std::string& cell) {
            throw std::runtime_error(csvFile.filename().string() + ":" + std::to_string(r + 1) + ": not " + what + ": " + cell);
        };
        // Checked before the cells are read, because fields is indexed by cell position and has
        // one entry per header cell.
        if (row.size() != header.size())
            throw std::runtime_error(csvFile.filename().string() + ":" + std::to_string(r + 1) + ": expected " +
                                     std::to_string(header.size()) + " cells, found " + std::to_string(row.size()));
        std::string cols, params;
        std::vector<Value> values;
        for (std::size_t c = 0; c < row.size(); ++c) {
            // An empty cell of these types is left out of the INSERT, so the column gets its
            // default, or null without one. An empty text or memo cell is left out only when the
            // column has a default; otherwise the empty string is stored.
            if (row[c].empty() && fields[c]->type != FieldType::Text && fields[c]->type != FieldType::Memo) continue;
            if (row[c].empty() && fields[c]->defaultValue) continue;
            Value v;
            switch (fields[c]->type) {
            case FieldType::Currency: {
                auto cur = Currency::parse(row[c]);
                if (!cur) throw std::runtime_error(csvFile.filename().string() + ":" + std::to_string(r + 1) + ": not an amount: " + row[c]);
                v = *cur;
                break;
            }
            case FieldType::Boolean: v = Value(row[c] == "1" || row[c] == "-1" || row[c] == "True" || row[c] == "true"); break;
            case FieldType::Byte: case FieldType::Integer: case FieldType::Long: {
                const auto n = wholeNumber(row[c]);
                if (!n) notA("a whole number", row[c]);
                v = Value(*n);
                break;
            }
            case FieldType::Single: case FieldType::Double: case FieldType::Numeric: {
                double d = 0;
                const char* end = row[c].data() + row[c].size();
                // from_chars ignores the locale, so the decimal mark is always a point; "12,5"
                // stops at the comma and is refused.
                const auto [p, ec] = std::from_chars(row[c].data(), end, d);
                if (ec != std::errc() || p != end) notA("a number", row[c]);
                v = Value(d);
                break;
            }
            default: v = Value(row[c]);
            }
            // Names, placeholders and values grow together, and values is still empty for the
            // first one, which decides the separator. With cells empty, 5 and x under a long and
            // two other filled columns, two names and "?, ?" result.
            cols += (values.empty() ? "" : ", ") + quoteName(fields[c]->name);
            params += values.empty() ? "?" : ", ?";
            values.push_back(std::move(v));
        }
        // With every cell left out there would be an empty column list, which is not valid SQL;
        // such a row is neither inserted nor counted.
        if (values.empty()) continue;
        db.execute("INSERT INTO " + quoteName(def.name) + " (" + cols + ") VALUES (" + params + ")", values);
        ++count;
    }
    tx.commit();
    return count;
}

} // namespace vorlan::db
