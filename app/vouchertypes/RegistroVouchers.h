#pragma once
// The main window's command "Vouchers" (F11): the voucher-types window, one instance.
namespace vorlan::vouchertypes {
void RegistrarComandosVouchers();
}
