#pragma once
// The balance sheet's builders, apart from its dialog: the vertical statement with up to seven
// period columns, the two-column statement (assets on the left, liabilities and equity on the
// right) and the annual statement with each period's own movement. Each fills its work tables
// of the work database in one transaction (a failure leaves them as they were) and answers what
// the viewer needs: the report file, its table bindings, its parameter values in order.
//
// Balances are read through clsSaldosCuenta on the year's balance tables ("Sa"/"Ex" + year):
// debit minus credit of the account's own row over the periods asked.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ParametrosdeSesion.h"
#include "PreparacionReporte.h"
#include "clsCalculoSaldos.h"
#include "db/currency.h"
#include "db/value.h"

namespace vorlan::plugins {

class Archivodb;

namespace balance {

enum class Modelo { Vertical = 0, Horizontal = 1, Anual = 2 };

// The vertical statement has this many period columns.
inline constexpr std::size_t kColumnas = 7;

struct Opciones {
    Modelo modelo = Modelo::Horizontal;
    std::vector<int> periodos;   // vertical model: the chosen period numbers, in order
    int nivel = 0;               // 0: every level; otherwise the level's code length
    bool extranjera = false;     // the foreign-currency balances
};

// The dialog's three work tables.
struct Tablas {
    std::string general;    // structure of xCtbGeneral: one row per account
    std::string balance;    // copy of the statement groups
    std::string balanceT;   // structure of xCtbBalanceT: the two-column layout
};

using Preparacion = common::PreparacionReporte;

// Creates the three work tables in the work database from the system database's models, the
// account fields sized to the session's account length, and copies the statement groups.
void CrearTablasTrabajo(Archivodb& gestor, const common::ParametrosdeSesion& sesion, const Tablas& tablas);

class ConstructorBalance {
public:
    // The session's company-year and work databases; tablas: the dialog's work tables.
    ConstructorBalance(const common::ParametrosdeSesion& sesion, Tablas tablas, Archivodb& gestor);

    // Runs the builder of the model and sets the report file and its bindings.
    Preparacion Construir(const Opciones& o);
    Preparacion ConstruirBalanceMensual(const Opciones& o);
    Preparacion ConstruirBalanceDosColumnas(const Opciones& o);
    Preparacion ConstruirBalanceAnual(const Opciones& o);

    // Debit minus credit of the account row (auxiliary and cost centre as given) over the
    // periods desde to hasta of the national (moneda 0) or foreign balances; 0 when the row is
    // missing or desde > hasta.
    db::Currency SaldoCuenta(const std::string& cuenta, const std::string& auxiliar, const std::string& centroCosto,
                             int moneda, int desde, int hasta) const;

    struct Grupo {
        std::int64_t id = 0;
        std::string nombre;
        std::string inicio, fin;
    };
    struct Cuenta {
        std::string cuenta, nombre;
        int longitud = 0;
        bool analisis = false;
    };
    // The statement groups up to 'Patrimonio', in Id order. Without a group of that name, or
    // none at or below it, the statement cannot be drawn: throws std::runtime_error.
    std::vector<Grupo> Grupos();
    // The accounts of the balance table whose code lies between the bounds (padded to the
    // range length) and that the level shows, in code order.
    std::vector<Cuenta> Cuentas(bool extranjera, const std::string& inicio, const std::string& fin, int nivel);
    // Whether an account of the level's list enters the totals.
    static bool Suma(const Cuenta& c, int nivel);

private:
    // One account of the statement: its group (nullptr for class 89) and row.
    struct Linea {
        const Grupo* grupo;
        Cuenta cuenta;
    };
    std::vector<Linea> Lineas(const std::vector<Grupo>& grupos, bool extranjera, int nivel);
    void InsertarGeneral(const std::string& cuenta, const std::string& nombre, int grupo, std::int64_t subGrupo,
                         const std::string& analisis, const std::vector<db::Currency>& saldos, bool suma);
    std::int32_t Contar(const std::string& tabla);

    const common::ParametrosdeSesion& s_;
    Tablas t_;
    Archivodb& gestor_;
    common::clsSaldosCuenta saldos_;
    std::string tablaMN_, tablaME_, tablaPlan_;
    int mesPro_ = 1;
};

// The statement side of a group: an asset group's name holds "Activo", as written.
bool EsActivo(const std::string& nombreGrupo);

} // namespace balance
} // namespace vorlan::plugins
