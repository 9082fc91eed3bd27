// The database test environment of tests/db, shared by these tests.
#include "../db/DbTestSupport.cpp"
