#pragma once
// ledger: rebuilding an investment account's 12-month cost basis, tax basis and quantity backwards from
// a period by undoing each month's purchases (memo type 7) and sales (type 14), and checking the stored 12-month
// values against the rebuilt ones. Amounts in cents, quantities as stored; periods 0 (start of year) .. 12.
#include <QDate>
#include <array>
#include <cstdint>

namespace ledger {

using Series = std::array<double, 13>;

// Purchases and sales of the account (line 1 of the transaction on it, with an investment memo) in months
// firstMonth..lastMonth of the year, summed per month. A sale dated on soldDate is left out. count = the number of
// movements found.
void MonthlyInvMovements(long accountNo, int year, int firstMonth, int lastMonth, const QDate& soldDate, Series& cost,
                         Series& tax, Series& qty, long& count);
// Reads the stored 12-month cost, tax and quantity of the account and year and rebuilds months period-1 .. 0
// (rebuilt(i) = rebuilt(i+1) - movement(i+1) x factor; zeros before the sold month of an account sold this year).
// Months above period keep what the rebuilt arrays held. differs: -1 when any of cost, tax basis or quantity of a
// rebuilt month disagrees with the stored value, else 0.
void Compute12MonthALInfo(long accountNo, int year, int firstMonth, int period, double factor, Series& storedCost,
                          Series& storedTax, Series& storedQty, Series& rebuiltCost, Series& rebuiltTax,
                          Series& rebuiltQty, int16_t& differs);
bool AllThirteenZero(const Series& values);

}  // namespace ledger
