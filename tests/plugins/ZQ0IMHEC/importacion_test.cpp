// The spreadsheet voucher importer's checks and import on the posted company-year.
#include <gtest/gtest.h>

#include "ZQ0IMHEC/Importacion.h"

namespace vorlan::test {
namespace imhec = plugins::imhec;

TEST(Estado, EmptyBoxesHoldTheirEmptyValues) {
    imhec::EstadoImportacion e;
    EXPECT_EQ(e.cajas[imhec::kFecha], "__/__/____");
    EXPECT_EQ(e.cajas[imhec::kMoneda], "N");
    EXPECT_EQ(e.cajas[imhec::kColumna], " ");
    EXPECT_EQ(e.cajas[imhec::kCambio], "0");
}

} // namespace vorlan::test
