// The books fixture of tests/ledger, shared by the pickers' tests.
#include "../ledger/LedgerFixture.cpp"
