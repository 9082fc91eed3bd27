-- Orbisk user_securities schema, layout 1.0.2, ACCESS form. Generated from data/schema/tables.schema by "orbisk-books ddl"; do not edit.

CREATE TABLE "DBVersion" (
  "VerNo" VARCHAR(10)
);

CREATE TABLE "Securities" (
  "SecuritiesId" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Ticker" VARCHAR(50),
  "Name" VARCHAR(255),
  "TypeCode" VARCHAR(3),
  "SectorCode" VARCHAR(10),
  "IndustryCode" VARCHAR(10),
  "Benchmark" VARCHAR(1),
  "Capitalization" VARCHAR(1),
  "CountryCode" VARCHAR(10),
  "MaturityDate" DATE,
  "BondRating" VARCHAR(20),
  "CouponRate" DOUBLE,
  "Frequency" VARCHAR(2),
  "YieldtoMaturity" DOUBLE,
  "State" VARCHAR(2),
  "FirstPayment" DATE
);

INSERT INTO "DBVersion" ("VerNo") VALUES ('1.0.2');
