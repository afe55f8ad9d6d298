#pragma once
// Which cases a test program runs: the user's filter (GTEST_FILTER or --gtest_filter, as
// GoogleTest reads it) narrowed by the suites a CTest entry sets apart, never replaced by them.
// An entry names them in its environment: VORLAN_SUITES_APARTE ("Gestor:Otra") leaves those
// suites out, VORLAN_SOLO_SUITES runs only those. So `GTEST_FILTER=Suite.Test ctest -R '^program\.'`
// runs that one test whatever the entries of the program set apart.
#include <string>
#include <vector>

namespace vorlan::test {

// `filtro` narrowed: its positive patterns as they are, its negative ones with every suite of
// `fuera` added ("Suite.*"). An empty filter is GoogleTest's "*".
std::string FiltroSinSuites(const std::string& filtro, const std::vector<std::string>& fuera);

// The suites of `todas` that `dentro` does not name, for VORLAN_SOLO_SUITES.
std::vector<std::string> SuitesFuera(const std::vector<std::string>& todas, const std::vector<std::string>& dentro);

// The names of a ':'-separated list ("Gestor:Otra"), without empty ones.
std::vector<std::string> ListaSuites(const std::string& lista);

} // namespace vorlan::test
