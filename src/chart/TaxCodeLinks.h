#pragma once
// The connections of the transaction routines of app/TaxCodes.h to the books: a status choice saved in the entity's
// row, and a transaction's payee read through the payee and memo-payee tables. Start-up installs them.
#include "app/TaxCodes.h"

namespace chart {

// app::DefaultLinks() with the Entity module, the payee reader and the memo-payee reader connected.
app::Links ProgramTaxCodeLinks();
void InstallTaxCodeLinks();  // app::links() = ProgramTaxCodeLinks()

}  // namespace chart
