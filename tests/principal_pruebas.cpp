// The main of every test program: GoogleTest's, with the suites the program's CTest entry sets
// apart taken out of the user's filter (casos_aparte.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "casos_aparte.h"

namespace vorlan::test {

// Runs a GoogleTest program with some suites filtered out. The main function gathers suite names
// from two environment variables into one list, one naming suites to leave out and the other the
// only ones to keep, then appends that list to the negative half of the filter. ListaSuites splits
// the colon-separated names and skips empty pieces, so "A::B" gives A and B.
std::vector<std::string> ListaSuites(const std::string& lista) {
    std::vector<std::string> out;
    std::size_t desde = 0;
    while (desde <= lista.size()) {
        std::size_t hasta = lista.find(':', desde);
        if (hasta == std::string::npos) hasta = lista.size();
        if (hasta > desde) out.push_back(lista.substr(desde, hasta - desde));
        desde = hasta + 1;
    }
    return out;
}

std::string FiltroSinSuites(const std::string& filtro, const std::vector<std::string>& fuera) {
    // With nothing to leave out the filter returns untouched. Otherwise "A.*-B.*" with suite C
    // becomes "A.*-B.*:C.*", and "-B.*" becomes "*-B.*:C.*".
    if (fuera.empty()) return filtro;
    // GoogleTest's filter is "POSITIVE[-NEGATIVE]": the first '-' starts the negative patterns.
    const std::size_t menos = filtro.find('-');
    std::string positivos = menos == std::string::npos ? filtro : filtro.substr(0, menos);
    std::string negativos = menos == std::string::npos ? std::string() : filtro.substr(menos + 1);
    if (positivos.empty()) positivos = "*";
    for (const std::string& suite : fuera) {
        if (!negativos.empty()) negativos += ':';
        negativos += suite + ".*";
    }
    return positivos + "-" + negativos;
}

// Keeps the order of `todas`; a name in `dentro` that matches no suite has no effect.
std::vector<std::string> SuitesFuera(const std::vector<std::string>& todas, const std::vector<std::string>& dentro) {
    std::vector<std::string> out;
    for (const std::string& suite : todas)
        if (std::find(dentro.begin(), dentro.end(), suite) == dentro.end()) out.push_back(suite);
    return out;
}

} // namespace vorlan::test

int main(int argc, char** argv) {
    // Must come first: it reads the user's filter from the command line, which is extended below.
    testing::InitGoogleTest(&argc, argv);
    using namespace vorlan::test;
    std::vector<std::string> fuera;
    if (const char* aparte = std::getenv("VORLAN_SUITES_APARTE")) fuera = ListaSuites(aparte);
    // Both variables add to `fuera`. Set but empty, this one puts every registered suite out.
    if (const char* solo = std::getenv("VORLAN_SOLO_SUITES")) {
        const testing::UnitTest& pruebas = *testing::UnitTest::GetInstance();
        std::vector<std::string> todas;
        for (int i = 0; i < pruebas.total_test_suite_count(); ++i) todas.emplace_back(pruebas.GetTestSuite(i)->name());
        for (std::string& suite : SuitesFuera(todas, ListaSuites(solo))) fuera.push_back(std::move(suite));
    }
    GTEST_FLAG_SET(filter, FiltroSinSuites(GTEST_FLAG_GET(filter), fuera));
    return RUN_ALL_TESTS();
}
