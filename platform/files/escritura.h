#pragma once
// The writer of whole files: the content goes to a temporary name in the target folder and is
// renamed to the file's name only when all of it is written. A failure leaves no temporary file
// and keeps an older file of that name as it was; nobody ever sees half a file under its name.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorlan::files {

// The reason a file could not be written, in Spanish, naming the file.
class ErrorArchivo : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes `bytes` as the whole content of `archivo` (created, or replaced when it exists).
// Throws ErrorArchivo.
void EscribirArchivo(const std::filesystem::path& archivo, std::string_view bytes);

// Reads the whole content of a file. Throws ErrorArchivo when it cannot be read.
std::string LeerArchivo(const std::filesystem::path& archivo);

} // namespace vorlan::files
