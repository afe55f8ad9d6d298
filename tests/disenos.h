#pragma once
// The check every list window's layouts share: each column of each named layout of the grid
// shows, on a known row, the text expected of the column's own field. A layout whose column
// reads another field of the row (a column bound by position) shows a wrong text and fails.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "grid/TDBGrid.h"

namespace vorlan::test {

inline void ComprobarDisenos(grid::TDBGrid& g, int fila, const std::vector<std::string>& disenos,
                             const std::map<std::string, std::string>& esperados) {
    ASSERT_GE(fila, 0);
    for (const std::string& d : disenos) {
        SCOPED_TRACE(d);
        g.LayoutName = d;
        g.LoadLayout();
        ASSERT_GT(g.ColumnCount(), 0);
        for (int col = 0; col < g.ColumnCount(); ++col) {
            const std::string campo = g.DataField(col);
            SCOPED_TRACE(campo);
            EXPECT_GE(g.ColumnaArreglo(col), 0) << "the list has no field " << campo;
            const auto e = esperados.find(campo);
            ASSERT_NE(e, esperados.end()) << "no known value for the field " << campo;
            EXPECT_EQ(g.model()->index(fila, col).data().toString().trimmed().toStdString(), e->second);
        }
    }
}

} // namespace vorlan::test
