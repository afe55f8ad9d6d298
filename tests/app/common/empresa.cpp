#include "empresa.h"

namespace vorlan::test {

EmpresaPrueba::EmpresaPrueba() {
    s.BaseEmpresa = db::Database::create(dir / "D20123456789_24.db");
    s.BaseTrabajo = db::Database::create(dir / "Dmm2012345678924.db");
    s.AnoProceso = "2024";
    s.MesProceso = "06";
    s.CodigoEmpresa = "20123456789";
}

void EmpresaPrueba::crearTablaLineas(const std::string& mes, const std::string& ano) {
    db::Database::Options o;
    o.readOnly = true;
    auto modelos = db::Database::open(VORLAN_SYSTEM_DB, o);
    db::TableDef def = modelos.tableDef("xCtbTra");
    def.name = "Tr" + mes + ano;
    s.BaseEmpresa.createTable(def);
}

void EmpresaPrueba::agregar(const Linea& l, const std::string& ano) {
    const std::string tabla = "Tr" + l.mes + ano;
    if (!s.BaseEmpresa.hasTable(tabla)) crearTablaLineas(l.mes, ano);
    s.BaseEmpresa.execute("INSERT INTO " + tabla +
                              " (Tipo, Numero, TipoNumero, Mes, Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, "
                              "Numero_Documento, Debe, Haber, DebeMN, HaberMN) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                          {db::Value(l.tipo), db::Value(l.numero), db::Value(l.tipo + l.numero), db::Value(l.mes),
                           db::Value(l.cuenta), db::Value(l.auxiliar), db::Value(l.tipoDoc), db::Value(l.serie),
                           db::Value(l.numeroDoc), db::Value(db::Currency::fromUnits(l.debe)),
                           db::Value(db::Currency::fromUnits(l.haber)), db::Value(db::Currency::fromUnits(l.debe)),
                           db::Value(db::Currency::fromUnits(l.haber))});
}

} // namespace vorlan::test
