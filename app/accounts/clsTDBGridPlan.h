#pragma once
// clsTDBGridPlan: the grid of destination lines of an analysis account (columns "Cuenta",
// "Nombre", "% al Debe", "% al Haber", "IdReg"). It checks each cell as its edit is committed
// and each line as the current row leaves it, keeps the percentages of clsCalculoPlan in step,
// and shows the message of a failed check once the grid's event has ended (posted).
// The group-generation variant (`generacion`) checks no self link, never offers to create an
// account and tells the user when a typed account is not in the chart.
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "PlanDatos.h"
#include "clsCalculoPlan.h"

#include <QTableWidget>

namespace vorlan::accounts {

class clsTDBGridPlan : public QObject {
    Q_OBJECT
public:
    enum Columna { colCuenta = 0, colNombre = 1, colDebe = 2, colHaber = 3, colIdReg = 4 };

    clsTDBGridPlan(const ContextoPlan& c, QTableWidget* grid, clsCalculoPlan* calculo, bool generacion,
                   QObject* parent = nullptr);

    // The host form: the generating account's code and name, and whether the user accepted
    // that missing destination accounts be created (boInsertDestinos).
    std::function<std::string()> cuentaGeneradora;
    std::function<std::string()> nombreGeneradora;
    std::function<bool()> insertDestinos;
    std::function<void(bool)> setInsertDestinos;

    QTableWidget* Grid() const { return grid_; }
    void Init_Object();
    void cargar(const std::vector<LineaDestino>& lineas);
    // The lines with an account, in grid order.
    std::vector<LineaDestino> lineas() const;
    void AgregarLinea();
    void EliminarLinea();
    void Eliminartodaslaslineas();
    // Reloads the drop-down list of accounts.
    void cargarCuentas();

    // The checks (also used by the tests); they post their message.
    ErrorLinea ValidarColumna(int fila, int columna);
    ErrorLinea ValidarFila(int fila);
    // Every percentage cell holds a number of two decimals at most; the first that does not is
    // made current and refused with its message.
    bool NumerosValidos();
    static constexpr int kDecimalesPorcentaje = 2;
    int iCodigoMensaje = 0;

signals:
    void mensajeMostrado(int codigo);

private:
    void celdaCambiada(int fila, int columna);
    void filaCambiada(int filaNueva, int filaAnterior);
    void postear(ErrorLinea e, int fila, int columna);
    void mostrar(int codigo, int fila);
    double numero(int fila, int columna) const;
    bool numeroValido(int fila, int columna) const;
    void rechazarNumero(int fila, int columna);
    std::string texto(int fila, int columna) const;
    void poner(int fila, int columna, const QString& v);
    void actualizarCalculo();

    ContextoPlan c_;
    QPointer<QTableWidget> grid_;
    clsCalculoPlan* calculo_;
    bool generacion_;
    bool ocupado_ = false;
};

// Text of a percentage as the grid shows it ("########0.00").
QString FormatoPorcentaje(double v);

} // namespace vorlan::accounts
