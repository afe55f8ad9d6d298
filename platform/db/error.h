#pragma once
// One mapping of the engine's conditions onto the error numbers the rest of the system
// tests (the numbers of the original database engine and file system).
#include <stdexcept>
#include <string>

namespace vorlan::db {

namespace jet {
constexpr int General = 3000;
constexpr int TableExists = 3010;
constexpr int DuplicateKey = 3022;
constexpr int FileNotFound = 3024;
constexpr int ReadOnly = 3027;
constexpr int InvalidPassword = 3031;
constexpr int Damaged = 3049;            // damaged file, or not a database the engine recognises
constexpr int FieldNotFound = 3061;      // "Too few parameters": the statement names a missing field
constexpr int TableNotFound = 3078;
constexpr int WriteConflict = 3197;      // lock conflicts: both go to the lock-retry rule
constexpr int Locked = 3260;
constexpr int ExistingDatabase = 3204;
constexpr int Unrecognized = 3343;       // unrecognised database format
constexpr int Exclusive = 3356;          // opened exclusively by another user
constexpr int Syntax = 3075;
constexpr int ItemNotFound = 3265;
constexpr int Overflow = 6;              // an amount, sum or balance beyond the range of its type
constexpr int FileSystemNotFound = 53;   // file system: file not found
constexpr int PathAccess = 75;           // file system: path or file access error

inline bool isLockConflict(int code) { return code == WriteConflict || code == Locked; }
} // namespace jet

// Messages of the amount checks of the SQL layer; jetCodeFor maps the overflow onto jet::Overflow.
inline constexpr const char* DesbordamientoImporte = "Desbordamiento: el importe sale del rango de la moneda.";
inline constexpr const char* NoEsImporte = "El importe guardado no es un número entero de diezmilésimas.";

class DbError : public std::runtime_error {
public:
    DbError(int jetCode, const std::string& message, int engineCode = 0)
        : std::runtime_error(message), jet_(jetCode), engine_(engineCode) {}
    int code() const { return jet_; }          // the error number the program's rules test
    int engineCode() const { return engine_; } // SQLite's extended result code, 0 when none
private:
    int jet_;
    int engine_;
};

// Maps an SQLite extended result code and its message onto the system's number.
int jetCodeFor(int sqliteExtendedCode, const std::string& message);
// The message shown to the user for a number, in the system's language where one exists.
std::string describeJetCode(int code, const std::string& engineMessage);

} // namespace vorlan::db
