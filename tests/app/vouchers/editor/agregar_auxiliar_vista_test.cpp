// The quick-add form of an auxiliary shows every box whole inside its frame, with the
// document-type list's arrow in view, at the usual font and at a larger one.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>

#include "AgregarAuxiliar.h"
#include "editor_fixture.h"

using namespace vorlan;
using namespace vorlan::test;

namespace {

using AgregarAuxiliarVista = EditorPrueba;

} // namespace

TEST_F(AgregarAuxiliarVista, CadaCajaCabeEnteraEnElMarco) {
    for (const int puntos : {0, 14}) {
        SCOPED_TRACE(puntos);
        vouchers::AgregarAuxiliar f(host);
        if (puntos > 0) {
            QFont fuente = f.font();
            fuente.setPointSize(puntos);
            f.setFont(fuente);
        }
        f.ui.cmbDocumento->setEditText(QStringLiteral("REGISTRO ÚNICO DE CONTRIBUYENTES - DOCUMENTO MUY LARGO"));
        f.show();
        QApplication::processEvents();
        const QRect marco = f.ui.frmDatos->contentsRect();
        for (QWidget* caja : f.ui.frmDatos->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!caja->isVisible()) continue;
            EXPECT_TRUE(marco.contains(caja->geometry())) << caja->objectName().toStdString();
        }
        // The list lines up with the boxes that span its column.
        EXPECT_EQ(f.ui.cmbDocumento->geometry().right(), f.ui.txtNombre->geometry().right());
        EXPECT_TRUE(f.rect().contains(f.ui.frmDatos->geometry()));
    }
}
