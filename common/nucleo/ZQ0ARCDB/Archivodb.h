#pragma once
// Archivodb: the database file manager. Opens and repairs database files, copies table
// structures and rows, checks that tables exist, creates the month tables, hands out free
// work-table names, runs single-value queries, checks the annual balances and shows the
// standard question and error boxes of database work.
//
// Every database a member works on is handed in by the caller, who keeps ownership of it.
// The public members keep the order of the class interface that the other deliverables bind to.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/ConexionADO.h"
#include "common/Plugins.h"
#include "common/clsCadenas.h"
#include "db/database.h"
#include "db/value.h"

struct sqlite3;

namespace vorlan::plugins {

class Archivodb : public vorlan::common::ServicioPlugin {
public:
    // The wait between two row counts of IsFileODBCOK; `attempt` counts from 1.
    using RetryWait = std::function<void(int attempt)>;

    Archivodb();
    // The same, with the wait of IsFileODBCOK replaced (tests, callers that must not wait).
    explicit Archivodb(RetryWait retryWait);
    ~Archivodb() override;
    Archivodb(const Archivodb&) = delete;
    Archivodb& operator=(const Archivodb&) = delete;

    // While one lives, a lock conflict that the manager's structure and row copies meet (another
    // workstation holds the file) goes to the caller, whose lock-retry rule runs its step again,
    // instead of being shown as the copy's failure. Other failures are shown as before.
    class BloqueosAlLlamador {
    public:
        explicit BloqueosAlLlamador(Archivodb& g) : g_(g), antes_(g.bloqueosAlLlamador_) { g.bloqueosAlLlamador_ = true; }
        ~BloqueosAlLlamador() { g_.bloqueosAlLlamador_ = antes_; }
        BloqueosAlLlamador(const BloqueosAlLlamador&) = delete;
        BloqueosAlLlamador& operator=(const BloqueosAlLlamador&) = delete;

    private:
        Archivodb& g_;
        bool antes_;
    };

    // 1. Replaces the table-name list with the upper-case names of vFromDB's tables, sorted.
    void LoadDbFiles(vorlan::db::Database& vFromDB);
    // 2. Empties the table-name list.
    void DowndbFiles();
    // 3. Creates vToName in vToDB with the structure of vFromName of vFromDB, unless a table of
    //    that name (any case) exists there. True when the target exists afterwards.
    bool CopyStruct(vorlan::db::Database& vFromDB, vorlan::db::Database& vToDB, const std::string& vFromName,
                    const std::string& vToName, bool bCreateIndex, int iLongCta);
    // 4. The accounting variant: -1 when the target exists afterwards, 0 when the copy failed.
    std::int16_t CopyStructCTB(vorlan::db::Database& vFromDB, vorlan::db::Database& vToDB,
                               const std::string& vFromName, const std::string& vToName, bool bCreateIndex,
                               int iLongCta);
    // The table CopyStructCTB makes from the model vFromName, with its indexes: the model's
    //    fields with the account sizes of iLongCta and the copy's defaults. Throws on failure.
    vorlan::db::TableDef EstructuraCTB(vorlan::db::Database& vFromDB, const std::string& vFromName,
                                       const std::string& vToName, int iLongCta);
    // 5. The row (from 1) of the table-name list that holds the name, any case; 0 when none.
    std::int16_t BuscaenArray(const std::string& sABuscar) const;
    // 6. The variant with which VerificaciondeStructura builds the replacement table.
    bool CopyStructEspecial(vorlan::db::Database& vFromDB, vorlan::db::Database& vToDB,
                            const std::string& vFromName, const std::string& vToName, bool bCreateIndex,
                            int iLongCta);
    // 7. CopyFile without ordering, only into an empty target unless bAddOn. False when nothing
    //    was copied because the target had rows. sWhere: as for CopyFile.
    bool CopyFileEmpty(vorlan::db::Database& vFromDB, vorlan::db::Database& vToDB, const std::string& vFromName,
                       const std::string& vToName, bool bAddOn, const std::string& sWhere = {});
    // 8. Inserts the rows of vFromName (meeting sWhere, in sOrder) into the existing table
    //    vToName, leaving out IdReg and Registro so that the target numbers the rows itself. One
    //    transaction: on failure nothing is inserted. True when the rows were copied.
    //    sWhere and sOrder are SQL fragments written by the program (a condition and an ordering
    //    over the source's fields); they must never carry user input. A ";" in them is refused.
    bool CopyFile(vorlan::db::Database& vFromDB, vorlan::db::Database& vToDB, const std::string& vFromName,
                  const std::string& vToName, const std::string& sWhere = {}, const std::string& sOrder = {});
    // 9. True when wdb has a table named rName, compared without regard to case.
    bool IsTableName(vorlan::db::Database& wdb, const std::string& rName);
    // 10. True when the table-name list holds rName.
    bool IsTableNameArrayDb(const std::string& rName) const;
    // 11. Month tables Prefijo + "01".."MesPro" + AnoPro through CopyStruct and the name list.
    bool IsFileCompleted(const std::string& Prefijo, const std::string& Plantilla, const std::string& MesPro,
                         const std::string& AnoPro, int iLongCode, vorlan::db::Database& dbFileDesde,
                         vorlan::db::Database& dbFileHasta);
    // 12. Month tables Prefijo + "01".."MesPro" + AnoPro through CopyStructCTB, with indexes.
    bool IsFileCompletedCTB(const std::string& Prefijo, const std::string& Plantilla, const std::string& MesPro,
                            const std::string& AnoPro, int iLongCuenta, vorlan::db::Database& dbFileDesde,
                            vorlan::db::Database& dbFileHasta);
    // 13. A work-table name "Z0".."Z99999" that db does not hold and that this process has not
    //     handed out before.
    std::string FileTemp(vorlan::db::Database& db);
    // 14. Waits iSegundos seconds, handing control to the event loop meanwhile.
    void Delay(int iSegundos);
    // 15. Reopens cCnn and waits up to 15 seconds until the table File can be read through it.
    bool FileReadyADO(const std::string& File, vorlan::common::ConexionADO& cCnn);
    // 16. True once the query Sql (CommandType "2": a table name; "1": an SQL text) on the file
    //     DNS gives at least Registros rows; false when the user declines to retry.
    bool IsFileODBCOK(const std::string& DNS, const std::string& CommandType, const std::string& Sql,
                      std::int32_t Registros);
    // 17. Yes/No question titled "Pregunta", No by default; true on Yes.
    bool ShowMsgQuestion(const std::string& xMessage);
    // 18. Error box titled "Error"; always false.
    bool ShowMsgError(const std::string& xMessage);
    // 19. "Problemas en " + the table description File (0..18; std::out_of_range otherwise).
    void ShowErrorFile(int File);
    // 20. The first field of the first row of SqlString; DefaultReturn when there is no row or
    //     the field is null (the missing marker when no default is given). On an engine error:
    //     the error text in a box and the empty value. Values for the query's parameters
    //     (?1, ?2 ...) go in params, never into the text.
    vorlan::db::Value DAOExecuteReturn(vorlan::db::Database& db, const std::string& SqlString,
                                       const vorlan::db::Value& DefaultReturn = vorlan::db::Value::missing(),
                                       const std::vector<vorlan::db::Value>& params = {});
    // 21. True when the recordset has no rows (end and start flags both set); then "Archivo de
    //     <description> vacio." is shown. A closed recordset throws DbError.
    bool FileEmpty(const vorlan::common::Recordset& adors, int File);
    // 22. Opens strDbPath with the password into dbComprometida (set only on success), repairing
    //     a damaged file and compacting one of an unrecognised format. Every failure is shown.
    bool RepairAndOpen(const std::filesystem::path& strDbPath, vorlan::db::Database& dbComprometida,
                       const std::string& psUserPasswordDBase = {});
    // 23. Brings the table FileEs of vToDB to the structure of its model FileDebeSer of vFromDB
    //     when their field counts differ, keeping its rows. All or nothing; silent.
    void VerificaciondeStructura(vorlan::db::Database& vFromDB, vorlan::db::Database& vToDB,
                                 const std::string& FileDebeSer, const std::string& FileEs, int iLongCta);
    // 24. "a.`F1`, a.`F2`" over the fields without IdReg and Registro. std::invalid_argument when
    //     no field qualifies.
    std::string StringdeIntercambio(const vorlan::db::TableDef& daoA);
    std::string StringdeIntercambio(const std::vector<std::string>& daoA);
    // 25. The same over the fields of FileDesde that FileHasta also has, in FileDesde's order.
    std::string StringdeIntercambioDeA(const vorlan::db::TableDef& FileDesde, const vorlan::db::TableDef& FileHasta);
    std::string StringdeIntercambioDeA(const std::vector<std::string>& FileDesde,
                                       const std::vector<std::string>& FileHasta);
    // 26. The trimmed text filled on the left with vPad to vLong characters;
    //     std::invalid_argument when the trimmed text is longer than vLong.
    std::string PadLeft(const std::string& vString, int vLong, const std::string& vPad);
    // 27. zLon copies of the first character of zPad; std::invalid_argument when zLon < 0 or
    //     zPad is empty.
    std::string Replicate(int zLon, const std::string& zPad);
    // 28. 0 when every period 1..Mes is verified or agrees now (and marks those that agree now);
    //     otherwise the first period that does not agree, could not be compared, or is marked as
    //     waiting for a recovery (asientos::kPorRecuperar, which only a recovery clears). A period
    //     agrees when every analysis account's own row holds, in national and in foreign currency,
    //     to the cent, what the period's journal lines post into it. The mark and the sums are
    //     read in one read transaction; the mark is written under the lock-retry rule, and when
    //     the lock cannot be had it waits for a later check (the answer stands).
    std::int16_t IsOkVerificandoSaldosAnual(vorlan::db::Database& dbEmpresa, int Mes, const std::string& cAnoPro);

private:
    friend struct ArchivodbTestAccess;

    bool CompactarArchivo(const std::filesystem::path& strDbPath);

    enum class Variant { Plain, Ctb, Especial };
    bool copyStructure(Variant variant, vorlan::db::Database& vFromDB, vorlan::db::Database& vToDB,
                       const std::string& vFromName, const std::string& vToName, bool bCreateIndex, int iLongCta);
    vorlan::db::TableDef structureOf(Variant variant, vorlan::db::Database& vFromDB, const std::string& vFromName,
                                     const std::string& vToName, bool bCreateIndex, int iLongCta);
    bool targetExists(vorlan::db::Database& vToDB, const std::string& vToName);
    bool repairFile(const std::filesystem::path& file, const std::string& password);
    // Inside a catch: rethrows the exception caught when it is a lock conflict the caller takes.
    void pasarBloqueo(const std::exception& e) const;

    std::array<std::string, 19> DescripcionArchivos;
    std::vector<std::string> ListaTablas;   // row r of the list is ListaTablas[r - 1]
    vorlan::common::clsCadenas Cadenas;
    // The database the list was loaded from: its connection and file.
    sqlite3* listaHandle_ = nullptr;
    std::filesystem::path listaPath_;
    RetryWait retryWait_;
    bool bloqueosAlLlamador_ = false;
};

// Brings the indexes of the table vToName of vToDB to those of its model vFromName of vFromDB:
// a model index that the table lacks, or holds under its name with other fields, order or
// uniqueness, is dropped and made again; one that stands as the model has it is kept, and so is
// every other index but one of the row key alone. The table, its rows and its row key stay: a
// model index on the row key alone is that key. One transaction (a savepoint within the caller's); throws DbError
// (a table or model name that is not valid, a missing table, an index the rows refuse).
// Returns the number of indexes made.
int RecrearIndices(vorlan::db::Database& vFromDB, const std::string& vFromName, vorlan::db::Database& vToDB,
                   const std::string& vToName);

// Registers the class as "ZQ0ARCDB.Archivodb" (the program calls this once at start-up).
void registrarZQ0ARCDB(vorlan::common::RegistroPlugins& registro);

} // namespace vorlan::plugins
