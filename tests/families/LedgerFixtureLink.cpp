// The books fixture of tests/ledger, shared by the family-step tests.
#include "../ledger/LedgerFixture.cpp"
