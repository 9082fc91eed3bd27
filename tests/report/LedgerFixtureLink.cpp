// The books fixture of tests/ledger, shared by the report-run tests.
#include "../ledger/LedgerFixture.cpp"
