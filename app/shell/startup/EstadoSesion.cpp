#include "shell/startup/EstadoSesion.h"

#include <QMainWindow>
#include <QStatusBar>
#include <algorithm>

#include "ConexionADO.h"
#include "clsCadenas.h"
#include "clsConexionADO.h"
#include "db/text.h"
#include "host/Herramientas.h"
#include "host/Anfitrion.h"
#include "shell/startup/Entorno.h"

namespace vorlan::shell {
namespace {

std::int16_t a16(const db::Value& v) {
    std::int64_t n = 0;
    try {
        n = v.toInt();
    } catch (const std::exception&) {
        n = 0;
    }
    if (n < INT16_MIN || n > INT16_MAX) throw std::out_of_range("Desbordamiento");
    return static_cast<std::int16_t>(n);
}

} // namespace

bool GrabarEleccion(Sesion& s) {
    if (db::text::trim(s.CodigoEmpresa).empty() || db::text::trim(s.MesProceso).empty() ||
        db::text::trim(s.AnoProceso).empty() || !s.BaseSistema.isOpen())
        return false;
    try {
        s.BaseSistema.execute("UPDATE SysUsers SET Empresa = ?, Mes = ?, Ano = ?",
                              {s.CodigoEmpresa, s.MesProceso, s.AnoProceso});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string PeriodoTexto(int periodo) {
    if (periodo < 1 || periodo > 14) return {};
    return common::clsCadenas::PadLeft(std::to_string(periodo), 2, "0");
}

int ValorPeriodo(const std::string& mes) {
    std::string t = db::text::trim(mes);
    if (t.empty() || t.size() > 4) return 0;
    if (!std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    return std::stoi(t);
}

void CargarPreferencias(Sesion& s, db::Database& db) {
    auto st = db.prepare("SELECT * FROM SysUsers");
    if (!st.step()) return;
    using common::clsCadenas;
    auto texto = [&](const char* campo) { return clsCadenas::LeerCampo(st, campo).toText(); };
    if (std::string v = texto("Mes"); !v.empty()) s.MesProceso = v;
    if (std::string v = texto("Ano"); !v.empty()) s.AnoProceso = v;
    if (std::string v = texto("Empresa"); !v.empty()) s.CodigoEmpresa = v;
    // A value beyond the 16-bit range stops the reading there, as the fields after it keep
    // their defaults.
    s.Ventana.Left = a16(clsCadenas::LeerCampo(st, "wLeft"));
    s.Ventana.Top = a16(clsCadenas::LeerCampo(st, "wTop"));
    s.Ventana.Height = a16(clsCadenas::LeerCampo(st, "wHeight"));
    s.Ventana.Width = a16(clsCadenas::LeerCampo(st, "wWidth"));
    s.OpcionArrastre = texto("Arrastre") == "S";
    s.OpcionMaximizado = texto("Maximizado") == "S";
    s.OpcionAutocompletar = clsCadenas::LeerCampo(st, "Generico").toText() == "1";
    (void)a16(clsCadenas::LeerCampo(st, "Counter"));
}

void MostrarEstado(Sesion& s, app::Herramientas& h, int panel, int modo, const std::string& texto) {
    switch (panel) {
    case 1:
        switch (modo) {
        case 1: h.setCaption("Status", "Listo..."); break;
        case 2: h.setCaption("Status", "Verificando archivos"); break;
        case 3: h.setCaption("Status", "Abriendo Archivo"); break;
        case 4: h.setCaption("Status", ""); break;
        default: h.setCaption("Status", texto); break;
        }
        break;
    case 2:
        if (modo == 1) h.setCaption("Empresa", "Seleccione Empresa");
        else if (modo == 2) h.setCaption("Empresa", s.NombreEmpresa);
        else if (modo == 3) h.setCaption("Empresa", "Seleccione el Mes de Proceso");
        break;
    case 3: {
        if (modo == 1) h.setCaption("Mes", "");
        else if (modo == 2) {
            int p = ValorPeriodo(s.MesProceso);
            std::string nombre = (p >= 1 && p <= 14) ? common::clsCadenas::NombreMes(p - 1) : std::string();
            h.setCaption("Mes", nombre + " " + s.AnoProceso);
        }
        h.setVisible("Bloqueo", s.MesBloqueado == 1);
        break;
    }
    case 4:
        if (modo == 1) h.setCaption("Codigo", s.CodigoEmpresa);
        break;
    case 5:
        if (modo == 1) {
            std::string f = s.FechaTrabajo;
            std::replace(f.begin(), f.end(), '/', '-');
            h.setCaption("Fecha", f);
        }
        break;
    case 6:
        if (modo == 1) h.setCaption("Usuario", s.UsuarioActual);
        break;
    default: break;
    }
    h.recalcular();
}

void CerrarBases(Sesion& s) {
    for (db::Database* d : {&s.BaseEmpresa, &s.BaseSistemaLocal, &s.BaseTrabajo}) {
        try {
            if (d->isOpen()) d->close();
        } catch (...) {
        }
    }
}

void TerminarSesion(Sesion& s, Entorno& e) {
    CerrarBases(s);
    try {
        auto& ayudante = *s.AyudantesADO[kConexionEmpresa];
        ayudante.CerrarConexion();
        if (ayudante.AbrirConexion(s.UsuarioActual, s.ClaveBase, s.RutaBaseSistema))
            ayudante.EjecutarSQL("UPDATE SysUsers SET Empresa = ?, Mes = ?, Ano = ?", {"  ", "  ", "    "});
    } catch (...) {
    }
    for (int i : {kConexionEmpresa, kConexionTrabajo}) {
        try {
            if (s.ConexionesADO[static_cast<std::size_t>(i)]) s.ConexionesADO[static_cast<std::size_t>(i)]->close();
        } catch (...) {
        }
    }
    e.terminado = true;
    if (e.finPrograma) e.finPrograma(0);
}

bool GrabarSesion(Sesion& s, app::Anfitrion* ventana) {
    CerrarBases(s);
    for (auto& c : s.ConexionesADO) {
        try {
            if (c && c->isOpen()) c->close();
        } catch (...) {
        }
    }
    if (s.CodigoEmpresa.empty() || s.MesProceso.empty() || s.AnoProceso.empty()) return false;
    bool grabado = false;
    try {
        auto& ayudante = *s.AyudantesADO[kConexionEmpresa];
        if (!ayudante.AbrirConexion(s.UsuarioActual, s.ClaveBase, s.RutaBaseSistema)) return false;
        std::string arrastre = s.OpcionArrastre ? "S" : "N";
        int generico = s.OpcionAutocompletar ? 1 : 0;
        bool minimizada = ventana && ventana->ventana()->isMinimized();
        if (!ventana || minimizada) {
            ayudante.EjecutarSQL("UPDATE SysUsers SET Empresa = ?, Mes = ?, Ano = ?, Arrastre = ?, Maximizado = ?, "
                                 "Generico = ?",
                                 {s.CodigoEmpresa, s.MesProceso, s.AnoProceso, arrastre, "N", generico});
        } else {
            const int tw = app::Anfitrion::kTwipsPorPixel;
            const QRect g = ventana->RectanguloGuardado();
            auto twips = [&](int px) { return std::clamp(px * tw, 0, static_cast<int>(INT16_MAX)); };
            ayudante.EjecutarSQL(
                "UPDATE SysUsers SET Empresa = ?, Mes = ?, Ano = ?, wLeft = ?, wTop = ?, wHeight = ?, wWidth = ?, "
                "Arrastre = ?, Maximizado = ?, Generico = ?",
                {s.CodigoEmpresa, s.MesProceso, s.AnoProceso, twips(std::max(0, g.left())), twips(std::max(0, g.top())),
                 twips(g.height()), twips(g.width()), arrastre, ventana->ventana()->isMaximized() ? "S" : "N", generico});
        }
        grabado = true;
        ayudante.CerrarConexion();
    } catch (...) {
    }
    return grabado;
}

} // namespace vorlan::shell
