#include "common/grilla/DialogoBuscar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "CajasNumero.h"
#include "Controles.h"
#include "FiltroTeclas.h"
#include "Mensajes.h"
#include "clsCadenas.h"
#include "db/numero.h"
#include "db/text.h"
#include "ui/messages.h"

namespace vorlan::common {

namespace {

bool sinBusquedaGlobal(const std::string& campo) {
    return campo.empty() || db::text::upper(campo).rfind("COLUMN", 0) == 0;
}

} // namespace

BotonBuscar::BotonBuscar(db::Database& base, QWidget* parent) : QDialog(parent), base_(base) {
    setObjectName("BotonBuscar");
    auto* v = new QGridLayout(this);
    auto* etiqueta = new QLabel(QStringLiteral("&Texto de Búsqueda"), this);
    txtTexto = new QLineEdit(this);
    txtTexto->setObjectName("txtTexto");
    etiqueta->setBuddy(txtTexto);
    cmbBusqueda = new QComboBox(this);
    cmbBusqueda->setObjectName("cmbBusqueda");
    opAproximacion = new QRadioButton(QStringLiteral("&Por aproximación"), this);
    opAproximacion->setObjectName("opAproximacion");
    opAproximacion->setAutoExclusive(false);
    grid_ = new grid::TDBGrid(this);
    grid_->setObjectName("TDBGrid1");
    grid_->modelo().formatoTexto = [this](int c, const db::Value& val) { return formato(c, val); };
    // "Se&leccionar": "&Salir" keeps Alt+S.
    const char* textos[] = {"&Buscar", "&Salir", "Se&leccionar"};
    auto* botones = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        cmdStandard[i] = new QPushButton(QString::fromUtf8(textos[i]), this);
        cmdStandard[i]->setObjectName(QStringLiteral("cmdStandard_%1").arg(i));
        cmdStandard[i]->setAutoDefault(false);
        botones->addWidget(cmdStandard[i]);
    }
    v->addWidget(etiqueta, 0, 0);
    v->addWidget(txtTexto, 0, 1);
    v->addWidget(cmbBusqueda, 1, 1);
    v->addWidget(opAproximacion, 1, 0);
    v->addWidget(grid_, 2, 0, 1, 2);
    v->addLayout(botones, 3, 0, 1, 2);
    resize(720, 420);

    connect(txtTexto, &QLineEdit::textChanged, this, [this](const QString& t) {
        cmdStandard[0]->setEnabled(!t.isEmpty());
        if (t.isEmpty()) cmdStandard[2]->setEnabled(false);
    });
    connect(txtTexto, &QLineEdit::returnPressed, this, [this] {
        if (!txtTexto->text().trimmed().isEmpty()) Buscar();
    });
    connect(cmbBusqueda, qOverload<int>(&QComboBox::activated), this,
            [this](int) { opAproximacion->setChecked(cmbBusqueda->currentText().trimmed().isEmpty()); });
    connect(opAproximacion, &QRadioButton::clicked, this, [this] {
        if (opAproximacion->isChecked()) cmbBusqueda->setCurrentIndex(-1);
    });
    connect(cmdStandard[0], &QPushButton::clicked, this, &BotonBuscar::Buscar);
    connect(cmdStandard[1], &QPushButton::clicked, this, [this] {
        resultado_ = {};
        reject();
    });
    connect(cmdStandard[2], &QPushButton::clicked, this, &BotonBuscar::Seleccionar);
    connect(grid_, &grid::TDBGrid::DblClick, this, &BotonBuscar::Seleccionar);
    connect(grid_, &grid::TDBGrid::HeadClick, this, &BotonBuscar::OrdenarPor);
    connect(grid_, &grid::TDBGrid::KeyPress, this, [this](int c) {
        if (c == 13) Seleccionar();
        else BuscarEnGrilla(*this, c);
    });
    connect(grid_, &grid::TDBGrid::KeyDown, this, [this](int k, int) { TeclasEdicionGrilla(*this, k); });
    for (QWidget* w : std::initializer_list<QWidget*>{txtTexto, cmbBusqueda, opAproximacion}) InstalarFiltroTecla(w, {2});

    CentrarFormulario(this);
    opAproximacion->setChecked(true);
    cmdStandard[0]->setEnabled(false);
    cmdStandard[2]->setEnabled(false);
    txtTexto->setText(QStringLiteral("%"));
}

void BotonBuscar::LoaderFieldsSearch() {
    grid_->LayoutFileName = sFileLayout;
    grid_->LayoutName = sLayout;
    grid_->LoadLayout();
    grid_->modelo().setColoresEstandar(true);
    CamposColumnas.clear();
    MarcasColumnas.clear();
    cmbBusqueda->clear();
    for (int j = 0; j < grid_->ColumnCount(); ++j) {
        std::string marca = grid_->EditMask(j);
        if (marca != "N")
            cmbBusqueda->addItem(QString::fromStdString(grid_->DataField(j)), marca == "#" ? 1 : (marca == "&" ? 2 : 0));
        CamposColumnas.push_back(grid_->DataField(j));
        MarcasColumnas.push_back(marca);
    }
    MarcasColumnas.emplace_back();
    cmbBusqueda->setCurrentIndex(-1);
}

std::vector<std::string> BotonBuscar::columnasSentencia() const {
    std::vector<std::string> r;
    if (!base_.isOpen()) return r;
    auto st = base_.prepare(sSqlString);
    for (int i = 0; i < st.columnCount(); ++i) r.push_back(st.columnName(i));
    return r;
}

namespace {

bool conocida(const std::vector<std::string>& columnas, const std::string& campo) {
    if (!db::isValidName(campo)) return false;
    return std::any_of(columnas.begin(), columnas.end(), [&](const std::string& c) { return db::text::equalsNoCase(c, campo); });
}

} // namespace

bool BotonBuscar::columnaImporte(const std::string& campo) const {
    if (!base_.isOpen()) return false;
    auto st = base_.prepare(sSqlString);
    for (int i = 0; i < st.columnCount(); ++i)
        if (db::text::equalsNoCase(st.columnName(i), campo)) return db::text::equalsNoCase(st.columnDeclType(i), "CURRENCY");
    return false;
}

std::string BotonBuscar::LoadAllText(std::vector<db::Value>& parametros) const {
    std::vector<std::string> columnas = columnasSentencia();
    // An amount column is compared as an amount, never as the digits it is stored with: the
    // text typed (without the wrapping "%") when it is an amount, and not at all otherwise.
    std::string_view tecleado = sTextoBusqueda;
    if (tecleado.size() >= 2 && tecleado.front() == '%' && tecleado.back() == '%') tecleado = tecleado.substr(1, tecleado.size() - 2);
    const auto importe = db::LeerImporte(tecleado, 4);
    std::string r;
    for (std::size_t j = 0; j < CamposColumnas.size(); ++j) {
        const std::string& m = MarcasColumnas[j];
        const std::string& campo = CamposColumnas[j];
        if (m == "N" || m == "NO" || m == "&" || sinBusquedaGlobal(campo) || !conocida(columnas, campo)) continue;
        if (columnaImporte(campo)) {
            if (!importe || db::text::trim(tecleado).empty()) continue;
            if (!r.empty()) r += " OR ";
            r += db::quoteName(campo) + " = ?";
            parametros.emplace_back(*importe);
            continue;
        }
        if (!r.empty()) r += " OR ";
        r += db::quoteName(campo) + " LIKE ?";
        parametros.emplace_back(sTextoBusqueda);
    }
    return r;
}

std::string BotonBuscar::LoadText(std::vector<db::Value>& parametros) const {
    std::string campo = db::text::trim(cmbBusqueda->currentText().toStdString());
    if (campo.empty() || !conocida(columnasSentencia(), campo)) return {};
    int tipo = cmbBusqueda->currentData().toInt();
    if (columnaImporte(campo)) {
        const auto importe = db::LeerImporte(sTextoBusqueda, 4);
        if (!importe) return {};
        parametros.emplace_back(*importe);
        return db::quoteName(campo) + " = ?";
    }
    if (tipo == 2) {
        auto f = db::Date::parse(sTextoBusqueda);
        if (!f) return {};
        parametros.emplace_back(*f);
        return db::quoteName(campo) + " = ?";
    }
    if (tipo == 1) {
        const auto numero = db::LeerCantidad(sTextoBusqueda, kDecimalesNumero);
        if (!numero) return {};
        parametros.emplace_back(*numero);
        return db::quoteName(campo) + " = ?";
    }
    parametros.emplace_back("%" + sTextoBusqueda + "%");
    return db::quoteName(campo) + " LIKE ?";
}

void BotonBuscar::Buscar() {
    std::string texto = db::text::trim(txtTexto->text().toStdString());
    if (texto.empty()) return;
    sTextoBusqueda = texto;
    std::vector<db::Value> parametros;
    std::string condicion;
    try {
        if (opAproximacion->isChecked()) {
            sTextoBusqueda = "%" + sTextoBusqueda + "%";
            condicion = LoadAllText(parametros);
        } else {
            // A number column takes a number: another text is refused with its message.
            const std::string campo = db::text::trim(cmbBusqueda->currentText().toStdString());
            const bool importe = !campo.empty() && columnaImporte(campo);
            if (importe || cmbBusqueda->currentData().toInt() == 1) {
                const int decimales = importe ? 4 : kDecimalesNumero;
                if (!db::LeerNumero(sTextoBusqueda, decimales).valido()) {
                    app::RechazarNumero(campo, sTextoBusqueda, decimales);
                    txtTexto->setFocus();
                    return;
                }
            }
            condicion = LoadText(parametros);
        }
    } catch (const std::exception&) {
        condicion.clear();
    }
    std::replace(sWhere.begin(), sWhere.end(), '*', '%');
    std::vector<grid::XArrayDB::Fila> filas;
    std::vector<std::string> campos;
    // A condition that cannot be built (no searchable column, a text that is no number or date)
    // ends like a search without rows.
    if (!condicion.empty() && base_.isOpen()) {
        std::string sql = sSqlString + " WHERE " +
                          (db::text::trim(sWhere).empty() ? condicion : sWhere + " AND (" + condicion + ")");
        if (!db::text::trim(sGroupBy).empty()) sql += " GROUP BY " + sGroupBy;
        if (!db::text::trim(sOrderBy).empty()) sql += " ORDER BY " + sOrderBy;
        RelojDeArena espera;
        try {
            auto st = base_.prepare(sql);
            st.bindAll(parametros);
            for (int i = 0; i < st.columnCount(); ++i) campos.push_back(st.columnName(i));
            while (st.step()) {
                grid::XArrayDB::Fila f;
                for (int i = 0; i < st.columnCount(); ++i) f.push_back(st.column(i));
                filas.push_back(std::move(f));
            }
        } catch (const std::exception&) {
            filas.clear();
        }
    }
    if (filas.empty()) {
        if (sMensajeSinFilas.empty()) app::ShowStandardMessage(3);
        else app::MsgError(sMensajeSinFilas);
        txtTexto->setFocus();
        cmdStandard[2]->setEnabled(false);
        return;
    }
    auto a = std::make_shared<grid::XArrayDB>();
    a->LoadRows(std::move(filas));
    a->Campos = std::move(campos);
    grid_->setArray(a);
    grid_->setEnabled(true);
    cmdStandard[2]->setEnabled(true);
    grid_->ReBind();
    grid_->setBookmark(0);
    grid_->setFocus();
}

void BotonBuscar::Seleccionar() {
    if (CursorOcupadoVisible()) return;
    resultado_ = {};
    int fila = grid_->Bookmark();
    int columna = grid_->ColumnaArreglo(grid_->ColumnIndex(sKey));
    auto a = grid_->Array();
    if (fila < 0 || columna < 0 || !a || fila >= a->Count(1) || columna >= a->Count(2)) return;
    const db::Value& v = a->Value(fila, columna);
    if (v.isNull() || v.isEmpty()) return;
    resultado_.clave = v.toText();
    if (!sKeyAux.empty()) {
        // The second column by its stored value: the one shown may be another row's (a number).
        const int aux = grid_->ColumnaArreglo(grid_->ColumnIndex(sKeyAux));
        if (aux >= 0 && aux < a->Count(2)) resultado_.aux = a->Value(fila, aux).toText();
    }
    accept();
}

void BotonBuscar::OrdenarPor(int columna) {
    if (!grid_->isEnabled()) return;
    OrdenarGrillaPorColumna(*grid_, columna, iSortField_);
}

QString BotonBuscar::formato(int columna, const db::Value& v) const {
    std::string caption = grid_->Caption(columna);
    if (caption == "Cuenta" && !sNiveles.empty())
        return QString::fromStdString(clsCadenas::FormatoCuenta(v.toText(), sNiveles, iLongCta));
    if (caption == "Fecha Documento" || caption == "Vencimiento" || caption == "Fecha") {
        if (v.kind() == db::Value::Kind::Date)
            return v.toDate().isEmptyDate() ? QString() : QString::fromStdString(v.toDate().format("dd/mm/yyyy"));
        if (v.isText())
            if (auto f = db::Date::parse(db::text::trim(v.toText())))
                return f->isEmptyDate() ? QString() : QString::fromStdString(f->format("dd/mm/yyyy"));
    }
    try {
        if (caption == "Debe" || caption == "Haber") return QString::fromStdString(v.toCurrency().format("###,###,##0.00"));
        if (caption == "Tipo de Cambio") return QString::number(v.toDouble(), 'f', 3);
    } catch (const std::exception&) {
    }
    return QString::fromStdString(v.toText());
}

ResultadoBusqueda MostrarBusqueda(BotonBuscar& dialogo) {
    ui::modalDialogs()(dialogo);
    return dialogo.Resultado();
}

} // namespace vorlan::common
