#include "clsTDBGrid6Detalle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QFont>
#include <algorithm>

#include "Transacciones.h"
#include "asientos/Numeracion.h"
#include "common/Mensajes.h"
#include "common/Codigos.h"
#include "common/clsCadenas.h"
#include "common/ControlErrores.h"
#include "common/Formularios.h"
#include "common/grilla/Grilla.h"
#include "common/grilla/LineasGrilla.h"
#include "db/date.h"
#include "db/text.h"
#include "grid/DisenoGrilla.h"
#include "listgrid/Aperturas.h"
#include "listgrid/ConsultasListas.h"
#include "host/Herramientas.h"
#include "shell/startup/Menus.h"

namespace vorlan::vouchers {

using common::clsCadenas;
using db::Value;

namespace {
constexpr int kColRegistro = 17;
constexpr int kColChain = 16;
constexpr int kColumnas = 23;

std::int32_t entero(const Value& v) {
    if (v.isNull() || v.isEmpty()) return 0;
    std::string texto = "0";
    texto += v.toText();
    return static_cast<std::int32_t>(common::ValorEntero(texto));
}
} // namespace

clsTDBGrid6Detalle::clsTDBGrid6Detalle(shell::Sesion& s, app::Herramientas* h, QObject* parent)
    : QObject(parent), s_(s), h_(h) {
    setObjectName(QStringLiteral("GridManagerDetails"));
}

clsTDBGrid6Detalle::~clsTDBGrid6Detalle() {
    for (auto& c : conexiones_) disconnect(c);
}

void clsTDBGrid6Detalle::Grid(grid::TDBGrid* g) {
    for (auto& c : conexiones_) disconnect(c);
    conexiones_.clear();
    grid_ = g;
    if (!g) return;
    g->modelo().formatoTexto = [this](int c, const Value& v) { return FormatText(c, v); };
    conexiones_.push_back(connect(g, &grid::TDBGrid::HeadClick, this, &clsTDBGrid6Detalle::HeadClick));
    conexiones_.push_back(connect(g, &grid::TDBGrid::ColResize, this, [this](int) { ColResize(); }));
    conexiones_.push_back(connect(g, &grid::TDBGrid::Click, this, &clsTDBGrid6Detalle::Click));
    conexiones_.push_back(connect(g, &grid::TDBGrid::DblClick, this, &clsTDBGrid6Detalle::DblClick));
    conexiones_.push_back(connect(g, &grid::TDBGrid::MouseDown, this, [this](int b, int, int x, int y) { MouseDown(b, x, y); }));
    conexiones_.push_back(connect(g, &grid::TDBGrid::KeyDown, this, &clsTDBGrid6Detalle::KeyDown));
    conexiones_.push_back(connect(g, &grid::TDBGrid::KeyPress, this, &clsTDBGrid6Detalle::KeyPress));
    conexiones_.push_back(connect(g, &grid::TDBGrid::DragCell, this, [this](int, int) { DragCell(); }));
    conexiones_.push_back(connect(g, &grid::TDBGrid::DragOver, this, &clsTDBGrid6Detalle::DragOver));
    conexiones_.push_back(connect(g, &grid::TDBGrid::MouseUp, this, [this](int) { MouseMove(); }));
    conexiones_.push_back(connect(g, &grid::TDBGrid::SelChange, this, &clsTDBGrid6Detalle::SelChange));
}

std::string clsTDBGrid6Detalle::consulta(std::vector<Value>& p) const {
    std::string sql = sQL;
    if (!WHERE.empty()) {
        sql += " WHERE TipoNumero = ?";
        p.push_back(Value(WHERE));
    }
    if (!ORDEN.empty()) sql += " ORDER BY " + ORDEN;
    return sql;
}

void clsTDBGrid6Detalle::adors() {
    if (!base_) return;
    std::vector<Value> p;
    auto st = base_->prepare("SELECT COUNT(*) FROM (" + consulta(p) + ")");
    st.bindAll(p);
    lRegistros = st.step() ? static_cast<std::int32_t>(st.columnInt(0)) : 0;
}

// ---- array ------------------------------------------------------------------------------------

void clsTDBGrid6Detalle::Init_Object(bool IsNotRepeat) {
    if (grid_) grid_->setArray(DataArray);
    cmdGridDefault();
    ResetDataArray();
    FillxArray(IsNotRepeat);
    if (grid_) grid_->ReBind();
}

void clsTDBGrid6Detalle::FillxArray(bool /*IsNotRepeat*/) {
    EraseAllDataArray();
    if (!base_) return;
    std::vector<Value> p;
    auto st = base_->prepare(consulta(p));
    st.bindAll(p);
    std::vector<grid::XArrayDB::Fila> filas;
    while (st.step()) {
        grid::XArrayDB::Fila f;
        for (int i = 0; i < st.columnCount(); ++i) f.push_back(st.column(i));
        filas.push_back(std::move(f));
    }
    lRegistros = static_cast<std::int32_t>(filas.size());
    DataArray->LoadRows(std::move(filas));
    // The grid shows the lines numbered by their place, whatever their stored order.
    app::NumerarLineas(*DataArray);
    if (WHERE != clavesAgregadas_) {
        // Another voucher: the keys remembered for the rows added before belong to it.
        tiposAgregados_.clear();
        clavesAgregadas_ = WHERE;
    }
    estadoMenu();
}

void clsTDBGrid6Detalle::estadoMenu() {
    if (h_) shell::EstadoMenuDetalle(*h_, lRegistros > 0);
}

void clsTDBGrid6Detalle::UpdateArray(bool ModeEdit, std::int32_t& lRow, const std::vector<Value>& Params) {
    if (Params.size() < 2) return;
    const auto ultimo = static_cast<std::int32_t>(Params.size()) - 1;
    if (!ModeEdit) {
        // The key is remembered by the row the line takes when appended; the first line of an
        // empty array starts the list afresh, for the voucher shown now.
        const std::int32_t agregada = app::LineasEnArreglo(*DataArray);
        if (agregada == 0) {
            tiposAgregados_.clear();
            clavesAgregadas_ = WHERE;
        }
        if (static_cast<std::int32_t>(tiposAgregados_.size()) < agregada + 1)
            tiposAgregados_.resize(static_cast<std::size_t>(agregada + 1));
        tiposAgregados_[static_cast<std::size_t>(agregada)] = Params[1].toText();
        grid::XArrayDB::Fila fila(Params.begin(), Params.begin() + std::min<std::ptrdiff_t>(ultimo + 1, kColumnas));
        fila.resize(static_cast<std::size_t>(std::max(kColumnas, DataArray->Count(2))));
        lRow = app::InsertarLinea(*DataArray, fila);
        ++lRegistros;
        // The row of the line just added is found by its stored key, not by its number.
        if (const std::int32_t registro = entero(fila[kColRegistro]); registro != 0)
            if (const std::int32_t r = QuePosicion(kColRegistro, Value(registro)); r >= 0) lRow = r;
        if (grid_) {
            grid_->ReBind();
            grid_->setBookmark(lRow);
        }
    } else {
        for (std::int32_t k = 0; k <= ultimo - 2 && k < kColumnas; ++k)
            DataArray->SetValue(lRow, k, Params[static_cast<std::size_t>(k)]);
        if (ultimo + 2 < kColumnas + 2) {
            DataArray->SetValue(lRow, 21, Params[static_cast<std::size_t>(ultimo - 1)]);
            DataArray->SetValue(lRow, 22, Params[static_cast<std::size_t>(ultimo)]);
        }
        if (grid_) grid_->RefreshRow(lRow);
    }
}

void clsTDBGrid6Detalle::ResetDataArray() {
    EraseAllDataArray();
    if (grid_) {
        grid_->ClearSelBookmarks();
        grid_->ReBind();
    }
}

void clsTDBGrid6Detalle::EraseAllDataArray() { app::VaciarLineas(*DataArray); }

std::int32_t clsTDBGrid6Detalle::EraseRowDataArray(std::int32_t lRow, bool IsDraw) {
    if (!DataArray->DeleteRows(lRow)) return 0;
    lRegistros = std::max(0, lRegistros - 1);
    if (IsDraw) {
        if (lRegistros == 0) {
            if (grid_) grid_->ReBind();
        } else {
            RenumerarFilas(lRow);
        }
    }
    return 1;
}

void clsTDBGrid6Detalle::ReordenarFilas(std::int32_t Bookmark) {
    if (lRegistros == 0) return;
    app::OrdenarLineas(*DataArray);
    mostrarFila(Bookmark);
}

bool clsTDBGrid6Detalle::RenumerarFilas(std::int32_t Bookmark) {
    if (lRegistros == 0) return true;
    // The new numbering is built on a copy and written to the table first.
    grid::XArrayDB copia = *DataArray;
    app::OrdenarLineas(copia);
    app::NumerarLineas(copia);
    std::vector<std::pair<std::int32_t, std::int32_t>> orden;
    for (std::int32_t i = 0; i < copia.Count(1); ++i)
        if (const std::int32_t registro = entero(copia.Value(i, kColRegistro)); registro != 0)
            orden.emplace_back(registro, i + 1);
    try {
        GrabarOrden(s_, orden);
    } catch (const asientos::MesBloqueado& e) {
        if (grid_) grid_->ReBind();
        app::MsgError(e.what());
        return false;
    } catch (const std::exception& e) {
        // The grid still shows what the array holds (a row may have left it before).
        if (grid_) grid_->ReBind();
        app::MsgRuntimeError(e.what());
        return false;
    }
    *DataArray = std::move(copia);
    mostrarFila(Bookmark);
    return true;
}

void clsTDBGrid6Detalle::mostrarFila(std::int32_t Bookmark) {
    if (!grid_) return;
    grid_->ReBind();
    grid_->setBookmark(app::FilaTrasQuitar(Bookmark, lRegistros));
}

std::filesystem::path clsTDBGrid6Detalle::archivoDiseno() const {
    const auto& r = app::ConsultasListas.at(static_cast<std::size_t>(nroArchivo_));
    return app::ArchivoDisenoGrilla(s_, r.ArchivoDiseno.empty() ? std::string("Transacciones.grx") : r.ArchivoDiseno);
}

void clsTDBGrid6Detalle::cmdGridDefault(bool IsUsuario) {
    if (!grid_) return;
    grid_->LayoutFileName = archivoDiseno();
    grid_->LayoutName = IsUsuario ? "Usuario1" : "Default1";
    try {
        grid_->LoadLayout();
    } catch (const std::exception&) {
        // Without its layout the grid keeps the columns it has.
    }
    app::ColoresGrilla(grid_->window(), grid_);
}

void clsTDBGrid6Detalle::CmdsMgrEdit() {
    const auto& d = s_.DerechosUsuario.at(static_cast<std::size_t>(nroAcceso_));
    const bool hayNumero = host_ && !host_->NumeroTexto().empty();
    const bool agregar = d[1] == 1 && hayNumero;
    const bool modificar = d[2] == 1 && lRegistros > 0;
    const bool eliminar = d[3] == 1 && lRegistros > 0;
    const bool imprimir = d[4] == 1 && lRegistros > 0;
    if (host_) {
        host_->cmdEditCuentas(0)->setEnabled(agregar);
        host_->cmdEditCuentas(1)->setEnabled(modificar);
        host_->cmdEditCuentas(2)->setEnabled(eliminar);
    }
    if (h_) {
        h_->setEnabled("edNew", agregar);
        h_->setEnabled("edEdit", modificar);
        h_->setEnabled("edDelete", eliminar);
        h_->setEnabled("edBuscar", lRegistros > 0);
        h_->setEnabled("prImprimir", imprimir);
    }
}

void clsTDBGrid6Detalle::SeleccionarButton() {
    if (!grid_) return;
    for (std::int32_t i = 0; i < DataArray->Count(1) && i < std::max(lRegistros, 0); ++i) grid_->AddSelBookmark(i);
}

void clsTDBGrid6Detalle::LoadaPointerSelectArray() {
    registrosSeleccionados_.clear();
    if (!grid_) return;
    for (int f : grid_->SelBookmarks()) registrosSeleccionados_.push_back(QueRegistro(f));
}

std::int32_t clsTDBGrid6Detalle::DeleteInRowDataArraySelected() {
    std::int32_t n = 0;
    for (std::int32_t registro : registrosSeleccionados_)
        if (DataArray->DeleteRows(QuePosicion(kColRegistro, Value(registro)))) ++n;
    lRegistros = std::max(0, lRegistros - n);
    if (grid_) grid_->ClearSelBookmarks();
    if (lRegistros == 0) {
        if (grid_) grid_->ReBind();
    } else {
        RenumerarFilas(0);
    }
    return n;
}

void clsTDBGrid6Detalle::SearchWithTable() {
    if (!host_) return;
    const std::string clave = host_->TipoTexto() + host_->NumeroTexto();
    const std::string filtro = "TipoNumero = '" + clsCadenas::ReplaceText(clave, "'", "''") + "'";
    const std::string r = app::BuscarEnArchivo(
        s_, "Buscar en archivo de Asiento Contable ", "Transacciones.grx", "Default3",
        "Select Orden, Cuenta, Centro_de_Costo, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, "
        "Fecha_Documento, Debe, Haber, Moneda, Tipo_de_Cambio, Grupo, Flujo, Vencimiento, Activo, Registro FROM " +
            db::quoteName(tabla_),
        filtro, "Orden", "Registro", s_.ConexionesADO[shell::kConexionEmpresa].get());
    app::ConsultasListas.at(static_cast<std::size_t>(nroArchivo_)).ClaveHallada = r;
    IrALinea(r);
}

bool clsTDBGrid6Detalle::IrALinea(const std::string& registro) {
    // The grid numbers the lines by their place: a line is found by its stored key.
    const std::int32_t clave = entero(Value(db::text::trim(registro)));
    if (clave == 0 || !grid_) return false;
    const std::int32_t fila = QuePosicion(kColRegistro, Value(clave));
    if (fila < 0) return false;
    grid_->setBookmark(fila);
    return true;
}

std::int32_t clsTDBGrid6Detalle::QueLinea(std::int32_t m) const {
    if (m < 0 || m >= DataArray->Count(1)) return 0;
    return entero(DataArray->Value(m, 0));
}
std::int32_t clsTDBGrid6Detalle::QueChain(std::int32_t m) const {
    if (m < 0 || m >= DataArray->Count(1)) return 0;
    return entero(DataArray->Value(m, kColChain));
}
std::int32_t clsTDBGrid6Detalle::QueRegistro(std::int32_t m) const {
    if (m < 0 || m >= DataArray->Count(1)) return 0;
    return entero(DataArray->Value(m, kColRegistro));
}

std::int32_t clsTDBGrid6Detalle::QuePosicion(std::int32_t Columna, const Value& DatoaBuscar) const {
    if (lRegistros <= 0) return -1;
    for (std::int32_t i = 0; i < DataArray->Count(1); ++i)
        if (grid::XArrayDB::Comparar(DataArray->Value(i, Columna), DatoaBuscar, grid::kTipoNumero) == 0) return i;
    return -1;
}

std::int32_t clsTDBGrid6Detalle::CantidaddeLineas() const { return app::NumeroLineaNueva(*DataArray); }

void clsTDBGrid6Detalle::CorrigeVinculado() {
    const auto n = std::min<std::size_t>(tiposAgregados_.size(), static_cast<std::size_t>(DataArray->Count(1)));
    for (std::size_t i = 0; i < n; ++i)
        if (!tiposAgregados_[i].empty()) DataArray->SetValue(static_cast<std::int32_t>(i), 1, Value(tiposAgregados_[i]));
    if (grid_) grid_->ReBind();
}

// ---- events -----------------------------------------------------------------------------------

QString clsTDBGrid6Detalle::FormatText(int columna, const Value& v) const {
    if (!grid_ || columna < 0 || columna >= grid_->ColumnCount()) return QString::fromStdString(v.toText());
    const std::string c = grid_->Caption(columna);
    if (c == "Tipo de Cambio") return QString::number(v.toDouble(), 'f', 3);
    if (auto t = app::FormatoColumnas(c, v, s_.NivelesCuenta)) return QString::fromStdString(*t);
    return QString::fromStdString(v.toText());
}

bool clsTDBGrid6Detalle::ocupado() const {
    const QCursor* c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

void clsTDBGrid6Detalle::pulsar(int boton) {
    // A shortcut presses a line button only when the button itself could be pressed.
    if (!host_ || ocupado()) return;
    QAbstractButton* b = host_->cmdEditCuentas(boton);
    if (b && b->isEnabled()) b->click();
}

void clsTDBGrid6Detalle::HeadClick(int columna) {
    if (lRegistros == 0 || !grid_) return;
    bool marcada = grid_->ColumnaMarcada(iSort);
    if (columna != iSort) {
        grid_->MarcarColumna(iSort, false);
        marcada = false;
    }
    iSort = static_cast<std::int16_t>(columna);
    grid_->MarcarColumna(columna, !marcada);
    const std::string marca = grid_->EditMask(columna);
    const int tipo = marca == "N" ? grid::kTipoNumeroGuardado : grid::TipoPorMarca(marca, grid::kTipoNumero);
    DataArray->QuickSort(0, lRegistros - 1, columna, marcada ? grid::kOrdenDescendente : grid::kOrdenAscendente, tipo);
    grid_->ReBind();
}

void clsTDBGrid6Detalle::ColResize() {
    if (!grid_) return;
    try {
        app::GrabarDisenoGrillaOLE(s_, *grid_, iSort, archivoDiseno().filename().string(), true);
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
}

void clsTDBGrid6Detalle::Click() { estadoMenu(); }

void clsTDBGrid6Detalle::DblClick() {
    if (ocupado() || !host_) return;
    if (lRegistros > 0) pulsar(1);
    else if (!host_->TipoTexto().empty() && !host_->NumeroTexto().empty()) pulsar(0);
}

void clsTDBGrid6Detalle::MouseDown(int boton, int x, int y) {
    if (boton != 2 || ocupado() || !host_ || host_->PestanaActual() == 1) return;
    Click();
    if (!host_->TipoTexto().empty() && !host_->NumeroTexto().empty() && host_->CurrentOption != 2)
        host_->MostrarMenuLineas(grid_ ? grid_->viewport()->mapToGlobal(QPoint(x, y)) : QPoint(x, y));
}

void clsTDBGrid6Detalle::KeyDown(int tecla, int shift) {
    if (!host_) return;
    if (shift == 4) {
        if (tecla == Qt::Key_Up) host_->cmdUp_Click();
        else if (tecla == Qt::Key_Down) host_->cmdDown_Click();
        return;
    }
    if (tecla == Qt::Key_Insert) {
        pulsar(0);
        host_->swUnoMas = false;
    } else if (tecla == Qt::Key_Delete && lRegistros > 0) {
        pulsar(2);
    }
}

void clsTDBGrid6Detalle::KeyPress(int caracter) {
    if (!host_) return;
    switch (caracter) {
    case '+':
        if (host_->cmdEditCuentas(0)->isEnabled() && !ocupado()) {
            host_->swUnoMas = true;
            pulsar(0);
        }
        return;
    case 8:
        if (lRegistros > 0) pulsar(1);
        return;
    case ' ':
    case 27:
        sBusqueda_.clear();
        return;
    default:
        break;
    }
    if (!grid_ || lRegistros == 0 || caracter < 32) return;
    sBusqueda_ += static_cast<char>(caracter);
    const std::string marca = grid_->EditMask(iSort);
    const int tipo = grid::TipoPorMarca(marca, grid::kTipoNumeroBusqueda);
    const std::int32_t f = DataArray->Find(0, iSort, Value(sBusqueda_), grid::kOrdenAscendente, grid::kComparaComienzo, tipo);
    if (f >= 0) grid_->setBookmark(f);
}

void clsTDBGrid6Detalle::DragCell() { lFilaArrastre = -1; }

void clsTDBGrid6Detalle::DragOver(int y) {
    if (!grid_) return;
    const int f = grid_->RowContaining(y);
    if (f >= 0 && f != lFilaArrastre) {
        lFilaArrastre = f;
        swRefrescarArrastre = true;
        grid_->AddSelBookmark(f);
    }
}

void clsTDBGrid6Detalle::MouseMove() {
    if (swRefrescarArrastre && grid_) {
        grid_->viewport()->update();
        swRefrescarArrastre = false;
    }
}

void clsTDBGrid6Detalle::SelChange() { app::ConsultasListas.at(static_cast<std::size_t>(nroArchivo_)).ModoSeleccion = 0; }

} // namespace vorlan::vouchers
