-- Orbisk master_securities schema, layout 1.0.2, ACCESS form. Generated from data/schema/tables.schema by "orbisk-books ddl"; do not edit.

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

CREATE TABLE "Sector" (
  "SectorCode" VARCHAR(10) NOT NULL,
  "Sector" VARCHAR(255),
  "M500Wt" DOUBLE,
  "MS2000Wt" DOUBLE,
  "MWXUSWt" DOUBLE,
  CONSTRAINT "PrimaryKey" PRIMARY KEY ("SectorCode")
);

CREATE TABLE "Industry" (
  "IndustryCode" VARCHAR(10) NOT NULL,
  "Industry" VARCHAR(255),
  "SectorCode" VARCHAR(10),
  "M500Wt" DOUBLE,
  "MS2000Wt" DOUBLE,
  "MWXUSWt" DOUBLE,
  CONSTRAINT "PrimaryKey" PRIMARY KEY ("IndustryCode")
);

CREATE TABLE "Country" (
  "CountryCode" VARCHAR(10) NOT NULL,
  "Country" VARCHAR(255),
  "Market" VARCHAR(1),
  "Region" VARCHAR(100),
  "Subregion" VARCHAR(100),
  CONSTRAINT "PrimaryKey" PRIMARY KEY ("CountryCode")
);

CREATE TABLE "Style" (
  "Capitalization" VARCHAR(1) NOT NULL,
  "Benchmark" VARCHAR(1) NOT NULL,
  "M500Wt" DOUBLE,
  "MS2000Wt" DOUBLE,
  "MWXUSWt" DOUBLE,
  CONSTRAINT "PrimaryKey" PRIMARY KEY ("Capitalization", "Benchmark")
);

CREATE TABLE "Indexes" (
  "IndexName" VARCHAR(255) NOT NULL,
  "FieldName" VARCHAR(64),
  "Default" VARCHAR(1),
  CONSTRAINT "PrimaryKey" PRIMARY KEY ("IndexName")
);

INSERT INTO "DBVersion" ("VerNo") VALUES ('1.0.2');
