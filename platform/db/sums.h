#pragma once
// Sums the database keeps itself. A table of sums holds, for each source table it follows and
// each key, the sums of some expressions over the source's rows that meet a condition. The
// file's own triggers keep them on every insert, update and delete of the source, whichever
// connection or writer makes it, inside the writer's transaction; the rows a REPLACE removes too,
// on a connection with recursive triggers on, as every connection of Database is. A new row's
// amounts reach its key's sums through a view of the definition, which every source it sums
// shares, whose own trigger puts them by one upsert on the table's unique key of source and key;
// a key is compared as the table of sums compares its Clave.
//
// A source whose triggers are missing (a table made again, a file salvaged, a file made before
// the sums were kept) has no sums kept: its reader reads the rows themselves until KeepSums() is
// called for it, which works its sums out again from its rows and puts its triggers back.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database.h"

namespace vorlan::db {

struct KeptSums {
    // The table of sums: the source's name (Tabla), the key (Clave), one CURRENCY column per sum
    // and the mark of a sum that left the 64-bit range (Desborde).
    std::string table;
    // SQL over one row of the source, each of its columns written as {r}.Column: the condition
    // of the rows summed, the key (a text) and the expression of each sum's column.
    std::string condition;
    std::string key;
    std::vector<std::pair<std::string, std::string>> sums;
    // The source columns that the condition, the key and the sums read: an update of another
    // column changes no sum.
    std::vector<std::string> columns;
};

// Whether the sums of `source` are kept: the table of sums is there with its unique key, and so
// are the source's triggers of this very definition and its view's.
bool SumsKept(Database& db, std::string_view source, const KeptSums& def);

// Keeps the sums of `source` from now on: when they are not kept, in one transaction, its rows
// are summed again and its triggers made (those of an earlier definition dropped); a table of
// sums made without the unique key gets it. Nothing when they are kept already. False, and
// nothing done, when the source lacks one of the columns read.
bool KeepSums(Database& db, std::string_view source, const KeptSums& def);

// Works the kept sums of `source` out again from its rows (in one transaction), whatever they
// hold: sums that a writer without the triggers' rules left wrong (a REPLACE on a connection
// without recursive triggers removes rows no trigger sees) come back as the rows give them. Keeps
// them first when they are not kept (KeepSums).
void RebuildSums(Database& db, std::string_view source, const KeptSums& def);

// The sums of `source` by key, one row each: the key, then the sums named in `columns`, in that
// order. Read from the table of sums when they are kept, worked out from the source's rows
// otherwise (a key whose rows sum to nothing may be there with zeros). A source whose sums once
// left the 64-bit range is read from its rows, whose sum fails while it is still beyond it.
Statement ReadSums(Database& db, std::string_view source, const KeptSums& def, const std::vector<std::string>& columns);

// Drops the triggers that keep the sums of `source` (in the database `schema`): its sums are kept
// no more, and its reader reads the rows until KeepSums() is called for it again.
void DropKeptSums(Database& db, std::string_view source, std::string_view schema = "main");

// Whether a trigger's or a view's name is one of those of the kept sums (a salvage leaves them
// out, since the rows it saves need not be those the sums were kept from).
bool IsKeptSumsTrigger(std::string_view name);

} // namespace vorlan::db
