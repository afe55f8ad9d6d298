#pragma once
// The check of a wrapped text that the report tests and the wrap's fuzz target share.
#include <QString>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <string>
#include <vector>

namespace vorlan::test {

// Whether `lineas` are `todo` (its control characters as blanks) cut only between whole
// characters (grapheme clusters), in order, nothing lost but the blanks at the lines' ends and
// between them.
inline bool LineasEnteras(const QString& todo, const std::vector<std::string>& lineas) {
    qsizetype i = 0;
    QTextBoundaryFinder g(QTextBoundaryFinder::Grapheme, todo);
    for (const std::string& l : lineas) {
        const QString q = QString::fromStdString(l);
        if (q.isEmpty()) continue;   // a text of blanks alone
        while (i < todo.size() && todo.at(i).isSpace() && !QStringView(todo).mid(i).startsWith(q)) ++i;
        if (!QStringView(todo).mid(i).startsWith(q)) return false;
        g.setPosition(i);
        if (!g.isAtBoundary()) return false;
        // The line ends after a whole cluster (the blanks it lost at its end included).
        i += q.size();
        g.setPosition(i);
        while (i < todo.size() && !g.isAtBoundary() && todo.at(i).isSpace()) g.setPosition(++i);
        if (!g.isAtBoundary()) return false;
    }
    return QStringView(todo).mid(i).trimmed().isEmpty();
}

} // namespace vorlan::test
