/*
 * Builds the databases and the session that the company database tests share. Entorno's
 * constructor fills a model database with crearModelos and a system database with crearSistema,
 * both from one schema text, then sets company, year and period; abrirEmpresa afterwards opens the
 * company's own file. filas and foto read a database back so that tests can compare counts and
 * states. Row counts here are asserted in the tests, so a changed row can change expected numbers
 * there.
 */
#include "fixture.h"

#include "database/Apertura.h"
#include "db/schemafile.h"

namespace vorlan::test {

namespace {

// Parsed by db::parseSchema; the indented lines after a table line belong to it until the next
// one. The widths are those of the models, not of the finished company: after a verification with
// levels 21112, Cuenta text(20) is 7 wide in Pl2024 and Busqueda text(40) is 25 in Sa2024. A
// column used by kFilasModelos or crearSistema has to be declared here.
const char* kModelos = R"(
table xCtbEmp
  IdReg counter
  Codigo text(11)
  Nombre text(60)
  RUC text(11)
  Path text(255)
  Tipo_Plan integer
  Niveles text(10)
  INiveles text(10)
  ENiveles text(10)
  User text(20)
  Password text(200)
  primary index IdReg (IdReg)
table SysUsers
  Empresa text(11)
  Mes text(2)
  Ano text(4)
table xCtbPas
  IdReg counter
  Usuario text(10)
  Nombre text(40)
  Password text(200)
  primary index IdReg (IdReg)
table xCtbPa1
  IdReg counter
  Usuario text(10)
  Opciones text(40)
  Orden integer
  primary index IdReg (IdReg)
table xCtbTrap
  Campo text(10)
table xCtbAgrupacion
  IdReg counter
  Codigo text(6)
  Nombre text(40)
  primary index IdReg (IdReg)
  index Codigo (Codigo)
table xCtbPre
  Presupuesto text(10)
  Nombre text(40)
  Longitud integer
  index Presupuesto (Presupuesto)
table xCtbDif
  Ano text(4)
  Cuenta text(20)
  index Ano (Ano)
table ForIngyEgr
  Codigo text(2)
  Orden integer
  Cuenta text(20)
table xCtbRatios
  IdReg counter
  Codigo text(4)
table xCtbVariables
  Codigo text(10)
table xCtbCtas_Variable
  Cuenta text(20)
  Codigo_Variable text(10)
table xCtbEstFin
  Codigo text(3)
  Nombre text(40)
table xCtbMEstFin
  Codigo text(3)
  Prefijo text(2)
  MainGroup text(2)
  index Codigo (Codigo)
table xCtbCtas_Estados
  Cuenta text(20)
  Codigo_Variable text(10)
table xCtbVariables_EstFin
  Codigo text(10)
table xCtbImptr
  Cuenta text(20)
  Importe currency default 0
table xCtbFlujo
  Codigo text(5)
  Nombre text(40)
table xCtbVou
  IdReg counter
  Codigo text(3)
  Nombre text(40)
  primary index IdReg (IdReg)
  index Codigo (Codigo)
table VouchersEmpresarial
  Codigo text(3)
  Nombre text(40)
table xCtbMVou
  IdReg counter
  Codigo text(3)
  Fila integer
  Cuenta text(20)
  primary index IdReg (IdReg)
  index CodigoFila (Codigo, Fila)
table MVouchersEmpresarial
  Codigo text(3)
  Fila integer
  Cuenta text(20)
table xCtbSal
  Busqueda text(40)
  Cuenta text(20)
  Apertura_Debe currency default 0
  primary index Busqueda (Busqueda)
table xCtbDoc
  IdReg counter
  Codigo text(2)
  Nombre text(40)
  primary index IdReg (IdReg)
table xCtbAux
  IdReg counter
  Auxiliar text(11)
  Nombre text(60)
  RUC text(11)
table xCtbMAux2
  IdReg counter
  Auxiliar text(11)
  Categoria text(2)
table xCtbBan
  IdReg counter
  Cuenta text(20)
  Nombre text(40)
table xCtbCam
  IdReg counter
  Fecha date default '1980-01-01'
  Compra double default 0
  Venta double default 0
  index Fecha (Fecha desc)
table xCtbNum
  BusquedaDoc text(80)
  Auxiliar text(11)
  Cuenta text(20)
  primary index Busqueda (BusquedaDoc)
table xCtbGrupos
  Codigo text(2)
  Nombre text(40)
table xCtbGroup
  Prefijo text(2)
  Codigo text(6)
  PrefijoCodigo text(8)
  Nombre text(40)
  index PrefijoCodigo (Prefijo, Codigo)
table xCtbTra
  Registro counter
  Cuenta text(20)
  Centro_de_Costo text(20)
  Tipo text(3)
  primary index Registro (Registro)
  index Cuenta (Cuenta)
table xCtbMTra
  IdReg counter
  Tipo text(3)
  Numero text(6)
table xCtbAct
  IdReg counter
  Codigo text(10)
  Tipo text(2)
  Numero text(6)
  Cuenta text(20)
table xCtbPla
  IdReg counter
  Cuenta text(20)
  Nombre text(60)
  Longitud integer
  Analisis boolean default 0
  primary index IdReg (IdReg)
  index Cuenta (Cuenta)
table PlanEmpresarial
  Cuenta text(20)
  Nombre text(60)
  Longitud integer
  Analisis boolean default 0
table xCtbMPla
  IdReg counter
  Cuenta_Generadora text(20)
  Cuenta text(20)
table MPlanEmpresarial
  Cuenta_Generadora text(20)
  Cuenta text(20)
table xCtbComercial
  Id counter
  Nombre text(40)
table xCtbCtasCierre
  Grupo text(2)
  Orden integer
  Cuenta text(20)
table CueReporte
  IdReg counter
  Codigo text(2)
  Orden integer
  Cuenta1 text(20)
table CuentasEmpresarial
  Codigo text(2)
  Orden integer
  Cuenta1 text(20)
table OrdReporte
  IdReg counter
  Codigo text(2)
  Documentos text(10)
  Orden integer
table TitReporte
  IdReg counter
  Codigo text(2)
  ORDEN integer
  Titulo text(40)
table Formatos
  IdReg counter
  Codigo text(3)
  Linea text(40)
table xCtbCierres
  Año text(4)
  Apertura integer default 0
  Enero integer default 0
  Febrero integer default 0
  Marzo integer default 0
  Abril integer default 0
  Mayo integer default 0
  Junio integer default 0
  Julio integer default 0
  Agosto integer default 0
  Setiembre integer default 0
  Octubre integer default 0
  Noviembre integer default 0
  Diciembre integer default 0
  Cierre integer default 0
table xCtbLibroInv
  Codigo text(3)
  Tipo text(2)
table PatCue
  Codigo text(3)
  Cuenta1 text(20)
  Signo1 text(1)
table PatTit
  Codigo text(3)
  Titulo text(40)
table PatNom
  Codigo text(3)
  Nombre text(40)
table xCtbCapital
  Codigo text(3)
table xComplete
  Nombre text(60)
table xCtbSAct
  IdReg counter
  Busqueda text(40)
  Activo text(10)
  Tipo text(2)
  Numero text(6)
  Cuenta text(20)
table xCtbDestino
  Codigo text(2)
  Nombre text(40)
  Tipo text(1)
)";

// Several rows are filtered or changed while copying. The plan accounts are 2, 3, 4, 5 and 7 long,
// the running sums of levels 2-1-1-1-2, so a 21112 company takes all five, while 21113, ending at
// 8, takes four. For year 2024 the exchange rate of 2022-12-31 lies before 1 January 2023 and
// stays behind, leaving two. Voucher account 104 is padded with four blanks to length 7. The user
// MODELO must not reach the company, whose users come from the system database.
const char* kFilasModelos = R"(
INSERT INTO xCtbDif (Ano, Cuenta) VALUES ('2023', '10');
INSERT INTO ForIngyEgr (Codigo, Orden, Cuenta) VALUES ('01', 1, '70'), ('02', 1, '60');
INSERT INTO xCtbRatios (Codigo) VALUES ('R1');
INSERT INTO xCtbVariables (Codigo) VALUES ('V1');
INSERT INTO xCtbCtas_Variable (Cuenta, Codigo_Variable) VALUES ('10', 'V1');
INSERT INTO xCtbEstFin (Codigo, Nombre) VALUES ('001', 'Balance');
INSERT INTO xCtbMEstFin (Codigo, Prefijo, MainGroup) VALUES ('001', 'A', '1'), ('001', 'P', '2');
INSERT INTO xCtbCtas_Estados (Cuenta, Codigo_Variable) VALUES ('10', 'V1');
INSERT INTO xCtbVariables_EstFin (Codigo) VALUES ('V1');
INSERT INTO xCtbFlujo (Codigo, Nombre) VALUES ('A01', 'Cobranza');
INSERT INTO VouchersEmpresarial (Codigo, Nombre) VALUES ('01', 'Caja'), ('02', 'Ventas');
INSERT INTO MVouchersEmpresarial (Codigo, Fila, Cuenta) VALUES ('01', 1, '104'), ('02', 1, '1212101');
INSERT INTO xCtbDoc (Codigo, Nombre) VALUES ('01', 'Factura'), ('03', 'Boleta');
INSERT INTO xCtbCam (Fecha, Compra, Venta) VALUES ('2022-12-31', 3.8, 3.9), ('2023-01-01', 3.7, 3.8), ('2024-02-01', 3.7, 3.75);
INSERT INTO xCtbGrupos (Codigo, Nombre) VALUES ('01', 'Grupo');
INSERT INTO xCtbGroup (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES ('CC', '000001', 'CC000001', 'Centro');
INSERT INTO PlanEmpresarial (Cuenta, Nombre, Longitud, Analisis) VALUES
  ('10', 'Efectivo', 2, 0), ('104', 'Cuentas corrientes', 3, 0), ('1041', 'Operativas', 4, 0),
  ('10411', 'Banco', 5, 0), ('1041101', 'Banco MN', 7, 1);
INSERT INTO MPlanEmpresarial (Cuenta_Generadora, Cuenta) VALUES ('6011101', '2011101'), ('6011101', '6111101');
INSERT INTO xCtbComercial (Nombre) VALUES ('Activo'), ('Pasivo');
INSERT INTO xCtbCtasCierre (Grupo, Orden, Cuenta) VALUES ('01', 1, '69');
INSERT INTO CuentasEmpresarial (Codigo, Orden, Cuenta1) VALUES ('01', 1, '60'), ('01', 2, '40'), ('02', 1, '70');
INSERT INTO OrdReporte (Codigo, Documentos, Orden) VALUES ('01', '01', 1), ('14', '01', 1);
INSERT INTO TitReporte (Codigo, ORDEN, Titulo) VALUES ('01', 0, 'T0'), ('01', 1, 'T1'), ('01', 2, 'T2'),
  ('01', 3, 'T3'), ('01', 4, 'T4'), ('01', 5, 'T5'), ('01', 6, 'T6'),
  ('06', 0, 'N0'), ('06', 1, 'N1'), ('06', 2, 'N2'), ('06', 3, 'N3'), ('06', 4, 'N4'), ('06', 5, 'N5'), ('06', 6, 'N6');
INSERT INTO Formatos (Codigo, Linea) VALUES ('001', 'Ventas'), ('002', 'Costo'), ('003', 'Otro');
INSERT INTO xCtbPas (Usuario, Nombre) VALUES ('MODELO', 'Usuario del modelo');
INSERT INTO xCtbLibroInv (Codigo, Tipo) VALUES ('301', '1');
INSERT INTO PatCue (Codigo, Cuenta1, Signo1) VALUES ('01', '50', '+');
INSERT INTO PatTit (Codigo, Titulo) VALUES ('01', 'Capital');
INSERT INTO PatNom (Codigo, Nombre) VALUES ('01', 'Saldo');
INSERT INTO xCtbCapital (Codigo) VALUES ('01');
INSERT INTO xCtbDestino (Codigo, Nombre, Tipo) VALUES ('01', 'Destino', '1');
INSERT INTO SysUsers (Empresa, Mes, Ano) VALUES ('', '01', '2024');
)";

} // namespace

void crearModelos(db::Database& modelos) {
    for (const auto& t : db::parseSchema(kModelos, "modelos")) modelos.createTable(t);
    modelos.executeScript(kFilasModelos);
}

void crearSistema(db::Database& sistema, const std::string& niveles) {
    // Taking the same definitions as the models keeps the columns of both databases alike.
    // SysUsers gets no rows here.
    for (const auto& t : db::parseSchema(kModelos, "modelos"))
        if (t.name == "xCtbEmp" || t.name == "xCtbPas" || t.name == "xCtbPa1" || t.name == "SysUsers")
            sistema.createTable(t);
    // Two bound values fill three places, as ?1 serves for both Codigo and RUC. ENiveles 21 gives
    // the LongitudEgresos of 3 (2 + 1) that the tests expect, while Niveles comes from the caller
    // and decides the account length. The password is plain text, which the portal password tests
    // start from.
    sistema.execute("INSERT INTO xCtbEmp (Codigo, Nombre, RUC, Path, Tipo_Plan, Niveles, INiveles, ENiveles, User, Password) "
                    "VALUES (?1, ' Comercial Andina SAC ', ?1, '', 1, ?2, NULL, '21', 'ANDINA01', 'clave plana')",
                    {db::Value(kCodigo), db::Value(niveles)});
    // A second company, so copying must pick one row by its code. The apostrophe, doubled here for
    // SQL, would break a query that pastes the code in unescaped.
    sistema.execute("INSERT INTO xCtbEmp (Codigo, Nombre, RUC, Niveles) VALUES ('O''Brien', 'Otra', '1', '21112')");
    sistema.executeScript(
        "INSERT INTO xCtbPas (Usuario, Nombre) VALUES ('ADMIN', 'Administrador'), ('CONTA', 'Contador');"
        "INSERT INTO xCtbPa1 (Usuario, Opciones, Orden) VALUES ('ADMIN', 'Archivo', 1), ('ADMIN', 'Asientos', 2),"
        "  ('CONTA', 'Archivo', 1);");
}

Entorno::Entorno(const std::string& niveles) {
    // This goes first because it derives from the root the paths read below, such as
    // RutaBaseSistema. dir is declared before s, so the session is destroyed before the temporary
    // folder.
    shell::fijarUnidadPrograma(s, dir.path());
    std::filesystem::create_directories(s.UnidadDatos);
    s.BaseSistemaLocal = db::Database::create(dir / "modelos.db");
    crearModelos(s.BaseSistemaLocal);
    s.BaseSistema = db::Database::create(s.RutaBaseSistema);
    crearSistema(s.BaseSistema, niveles);
    s.ClaveBase = "qzk";
    s.ClaveBaseNueva = "Nueva123";
    s.UsuarioActual = "ADMIN";
    // Code, year and period decide later names: the file D2012345678924.db, year tables such as
    // Pl2024 and the month table Tr032024.
    s.CodigoEmpresa = kCodigo;
    s.AnoProceso = "2024";
    s.MesProceso = "03";
    // Both hooks capture this, so an Entorno must stay where it was built; a copy or move would
    // leave them writing to the old object.
    s.enlaces.ConfigurarMenus = [this](bool h) { llamadasMenus.push_back(h); };
    s.enlaces.TerminarSesion = [this] { ++terminarSesion; };
}

// Loads the company's row from the system database, then opens its file for the short year, 24 for
// 2024. CarpetaDatos is set after CargarEmpresa, so the file lands in the temporary folder
// whatever the load left there. The year tables do not exist yet: VerificarEstructura makes them
// in a separate call. Check the result before using BaseEmpresa.
bool Entorno::abrirEmpresa() {
    shell::CargarEmpresa(s, s.BaseSistema);
    s.CarpetaDatos = dir / "datos";
    return shell::AbrirBaseEmpresa(s, s.CarpetaDatos, s.CodigoEmpresa, s.anoCorto());
}

// The table name is quoted, but condicion goes into the SQL as written, so it must be a valid
// expression with inner quotes doubled. COUNT(*) yields a row even for an empty table, so 0 means
// no matches and -1 that no value came back.
std::int64_t filas(db::Database& d, const std::string& tabla, const std::string& condicion) {
    auto v = d.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla) + (condicion.empty() ? "" : " WHERE " + condicion));
    return v ? v->toInt() : -1;
}

// Gives one line per schema object, indexes included, sorted by type and name so that two
// snapshots compare directly. An UPDATE that leaves the counts alone does not show, so equal
// snapshots do not prove equal values.
std::vector<std::string> foto(db::Database& d) {
    std::vector<std::string> r;
    auto st = d.prepare("SELECT type, name, sql FROM sqlite_schema ORDER BY type, name");
    while (st.step()) {
        std::string linea = st.columnText(0) + " " + st.columnText(1) + " " + st.columnText(2);
        // This runs a second query while st is still being stepped, which SQLite allows on one
        // connection.
        if (st.columnText(0) == "table") linea += " rows=" + std::to_string(filas(d, st.columnText(1)));
        r.push_back(linea);
    }
    return r;
}

} // namespace vorlan::test
