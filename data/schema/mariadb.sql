-- Orbisk books schema, layout 8.9301, MYSQL form. Generated from data/schema/tables.schema by "orbisk-books ddl"; do not edit.

CREATE TABLE `DBVersion` (
  `VerNo` DOUBLE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `Entity` (
  `Entity_No` INTEGER NOT NULL,
  `Entity_Name` VARCHAR(255),
  `Entity_Type` INTEGER,
  `Last_Accessed` DATE,
  `Last_Year_Accessed` INTEGER,
  `Entity_Password` VARCHAR(50),
  `First_Name` VARCHAR(50),
  `Spouse` VARCHAR(50),
  `Last_Name` VARCHAR(50),
  `Calendar` VARCHAR(40),
  `Active_Month` INTEGER,
  `Start_Month` INTEGER,
  `End_Month` INTEGER,
  `Status` INTEGER,
  `Output_Mode` INTEGER,
  `Logon` INTEGER,
  `Time_Log` VARCHAR(255),
  `Operator` VARCHAR(50),
  `Prepared_By` VARCHAR(50),
  `User_Amt0` DOUBLE,
  `User_Amt1` DOUBLE,
  `User_Amt2` DOUBLE,
  `User_Amt3` DOUBLE,
  `User_Amt4` DOUBLE,
  `User_Amt5` DOUBLE,
  `User_Amt6` DOUBLE,
  `User_Amt7` DOUBLE,
  `User_Amt8` DOUBLE,
  `User_Amt9` DOUBLE,
  `User_Amt10` DOUBLE,
  `Opt_Sys` INTEGER,
  `Opt_Trans_Entry` INTEGER,
  `Opt_Status` INTEGER,
  `Opt_Add_Symbol` INTEGER,
  `Opt_Closed_Months` INTEGER,
  `Last_Trans_Cat` INTEGER,
  `Journal` INTEGER,
  `Cap_Gain_Short_ActNo` INTEGER,
  `Cap_Gain_Mid_ActNo` INTEGER,
  `Cap_Gain_Long_ActNo` INTEGER,
  `Transfer_Clr_ActNo` INTEGER,
  `Unreal_Gain_ActNo` INTEGER,
  `Opt_Print_Check` INTEGER,
  `Opt_Act_Inv` INTEGER,
  `Last_Eval_Date` DATE,
  `Last_Report_Group` INTEGER,
  `Last_Report_No` INTEGER,
  `Opt_New_Year` INTEGER,
  `Opt_Act_Name` INTEGER,
  `Opt_Pay_Name` INTEGER,
  `Prev_Version` INTEGER,
  `Rpt_Opt_ISBS` INTEGER,
  `Rpt_Opt_ISBS2` INTEGER,
  `Rpt_Opt_ISBS3` INTEGER,
  `Rpt_Opt_IS_PercentNo` INTEGER,
  `Rpt_Opt_BS_PercentNo` INTEGER,
  `Rpt_Opt_IS_Titles` INTEGER,
  `Rpt_Opt_BS_Titles` INTEGER,
  `Rpt_Opt_Tax` INTEGER,
  `Rpt_Opt_Inv` INTEGER,
  `Rpt_Opt_Inv2` INTEGER,
  `Rpt_Opt_Trans_Entry` INTEGER,
  `Rpt_Sort_Trans_Entry` INTEGER,
  `Rpt_Trans_Entry_Status` INTEGER,
  `Rpt_Opt_Trans_Pay` INTEGER,
  `Rpt_Opt_Trans_Act` INTEGER,
  `Rpt_Sort_Trans_Act` INTEGER,
  `Rpt_Opt_Trial_Bal` INTEGER,
  `Rpt_Opt_COA` INTEGER,
  `MNT` VARCHAR(12),
  `Bottom_Margin` INTEGER,
  `Data_Version` VARCHAR(20),
  `Year_List` VARCHAR(255),
  `Deleted` TINYINT,
  `Deleted_Date` DATE,
  `Entity_Abbr` VARCHAR(255),
  `Opt_Closed_Year` INTEGER,
  `Logon_User` VARCHAR(255),
  `Rpt_Opt_Alloc` INTEGER,
  `Rpt_Opt_Alloc2` INTEGER,
  `Rpt_Opt_AllocPercentNo` INTEGER,
  `Rpt_Opt_ROI` INTEGER,
  `Rpt_Opt_ROIPercentNo` INTEGER,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `Accounts` (
  `Entity_No` INTEGER NOT NULL,
  `Account_No` INTEGER NOT NULL,
  `Account_Name` VARCHAR(255),
  `Account_Class` INTEGER,
  `Start_Date` DATE,
  `Delete_Date` DATE,
  `Account_Code` INTEGER,
  `Amt_Currency` VARCHAR(5),
  `Cash_Flow` TINYINT,
  `Format_Type` INTEGER,
  `Date_Acquired` DATE,
  `Date_Sold` DATE,
  `Symbol` VARCHAR(20),
  `CUSIP` VARCHAR(20),
  `Account_Desc` VARCHAR(255),
  `Broker_Account_Id` VARCHAR(50),
  `Evaluation_Date` DATE,
  `Price` DOUBLE,
  `Tax_Basis` DOUBLE,
  `Cost_Basis` DOUBLE,
  `Qty` DOUBLE,
  `Proceeds` DOUBLE,
  `Last_Check_No` INTEGER,
  `Form_No` INTEGER,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`, `Account_No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `Balances` (
  `Entity_No` INTEGER NOT NULL,
  `Account_No` INTEGER NOT NULL,
  `Yr` INTEGER NOT NULL,
  `Payment` DOUBLE,
  `Balance0` DOUBLE,
  `Balance1` DOUBLE,
  `Balance2` DOUBLE,
  `Balance3` DOUBLE,
  `Balance4` DOUBLE,
  `Balance5` DOUBLE,
  `Balance6` DOUBLE,
  `Balance7` DOUBLE,
  `Balance8` DOUBLE,
  `Balance9` DOUBLE,
  `Balance10` DOUBLE,
  `Balance11` DOUBLE,
  `Balance12` DOUBLE,
  `Budget1` DOUBLE,
  `Budget2` DOUBLE,
  `Budget3` DOUBLE,
  `Budget4` DOUBLE,
  `Budget5` DOUBLE,
  `Budget6` DOUBLE,
  `Budget7` DOUBLE,
  `Budget8` DOUBLE,
  `Budget9` DOUBLE,
  `Budget10` DOUBLE,
  `Budget11` DOUBLE,
  `Budget12` DOUBLE,
  `Cost0` DOUBLE,
  `Cost1` DOUBLE,
  `Cost2` DOUBLE,
  `Cost3` DOUBLE,
  `Cost4` DOUBLE,
  `Cost5` DOUBLE,
  `Cost6` DOUBLE,
  `Cost7` DOUBLE,
  `Cost8` DOUBLE,
  `Cost9` DOUBLE,
  `Cost10` DOUBLE,
  `Cost11` DOUBLE,
  `Cost12` DOUBLE,
  `Tax0` DOUBLE,
  `Tax1` DOUBLE,
  `Tax2` DOUBLE,
  `Tax3` DOUBLE,
  `Tax4` DOUBLE,
  `Tax5` DOUBLE,
  `Tax6` DOUBLE,
  `Tax7` DOUBLE,
  `Tax8` DOUBLE,
  `Tax9` DOUBLE,
  `Tax10` DOUBLE,
  `Tax11` DOUBLE,
  `Tax12` DOUBLE,
  `Qty0` DOUBLE,
  `Qty1` DOUBLE,
  `Qty2` DOUBLE,
  `Qty3` DOUBLE,
  `Qty4` DOUBLE,
  `Qty5` DOUBLE,
  `Qty6` DOUBLE,
  `Qty7` DOUBLE,
  `Qty8` DOUBLE,
  `Qty9` DOUBLE,
  `Qty10` DOUBLE,
  `Qty11` DOUBLE,
  `Qty12` DOUBLE,
  `Price0` DOUBLE,
  `Price1` DOUBLE,
  `Price2` DOUBLE,
  `Price3` DOUBLE,
  `Price4` DOUBLE,
  `Price5` DOUBLE,
  `Price6` DOUBLE,
  `Price7` DOUBLE,
  `Price8` DOUBLE,
  `Price9` DOUBLE,
  `Price10` DOUBLE,
  `Price11` DOUBLE,
  `Price12` DOUBLE,
  `Eval_Date0` DATE,
  `Eval_Date1` DATE,
  `Eval_Date2` DATE,
  `Eval_Date3` DATE,
  `Eval_Date4` DATE,
  `Eval_Date5` DATE,
  `Eval_Date6` DATE,
  `Eval_Date7` DATE,
  `Eval_Date8` DATE,
  `Eval_Date9` DATE,
  `Eval_Date10` DATE,
  `Eval_Date11` DATE,
  `Eval_Date12` DATE,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`, `Account_No`, `Yr`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `Transactions` (
  `Entity_No` INTEGER NOT NULL,
  `Trans_No` INTEGER NOT NULL,
  `Yr` INTEGER NOT NULL,
  `Mth` INTEGER,
  `Journal_No` INTEGER,
  `Check_No` INTEGER,
  `Pay_No` INTEGER,
  `Trans_Date` DATE,
  `Status` INTEGER,
  `Amount` DOUBLE,
  `Amt_Currency` VARCHAR(5),
  `Account_No` INTEGER,
  `Dis_No` INTEGER,
  `InvMemo_No` INTEGER,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`, `Trans_No`, `Yr`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `Distributions` (
  `Entity_No` INTEGER NOT NULL,
  `Dis_No` INTEGER,
  `Yr` INTEGER NOT NULL,
  `Trans_No` INTEGER NOT NULL,
  `Line_No` INTEGER NOT NULL,
  `Account_No` INTEGER,
  `Memos` VARCHAR(255),
  `Amount` DOUBLE,
  `Amt_Currency` VARCHAR(5),
  `Dis_Ptr` INTEGER,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`, `Yr`, `Trans_No`, `Line_No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `Memos` (
  `Entity_No` INTEGER NOT NULL,
  `Memo_No` INTEGER NOT NULL,
  `Yr` INTEGER NOT NULL,
  `Memos` VARCHAR(255),
  `Inv_Date` DATE,
  `Qty` DOUBLE,
  `Memo_Type` INTEGER,
  `Inv_Trans` INTEGER,
  `Tax_Basis` DOUBLE,
  `Amt_Currency` VARCHAR(5),
  `Symbol` VARCHAR(20),
  `Memo_Ptr` INTEGER,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`, `Yr`, `Memo_No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `COAIdx` (
  `Entity_No` INTEGER NOT NULL,
  `Index_No` INTEGER NOT NULL,
  `Account_Code` INTEGER,
  `Tax_Code` INTEGER,
  `Group_Type` INTEGER,
  `Pass` INTEGER,
  `Group_No` INTEGER,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`, `Index_No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `COA` (
  `Group_No` INTEGER NOT NULL,
  `Group_Name` VARCHAR(255),
  `Account_Code` INTEGER,
  `Format_Type` INTEGER,
  `Tax_Code` INTEGER,
  `Group_Type` INTEGER,
  `Entity_No` INTEGER NOT NULL,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`, `Group_No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `MCA` (
  `MCA_No` INTEGER NOT NULL,
  `Group_Name` VARCHAR(255),
  `Account_Code` INTEGER,
  `Format_Type` INTEGER,
  `Tax_Code` INTEGER,
  `Group_Type` INTEGER,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`MCA_No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `AccountIdx` (
  `Entity_No` INTEGER NOT NULL,
  `Account_No` INTEGER,
  `Index_No` INTEGER NOT NULL,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`, `Index_No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `Payee` (
  `Pay_Name` VARCHAR(255),
  `Pay_No` INTEGER NOT NULL,
  `Pay_For` VARCHAR(255),
  `Entity_No` INTEGER NOT NULL,
  `Address_No` INTEGER,
  `Start_Date` DATE,
  `Delete_Date` DATE,
  `Set_No` INTEGER,
  `Due_Date` DATE,
  `PayeePayor` INTEGER,
  `How_Often` INTEGER,
  `How_OftenNo` INTEGER,
  `MD` INTEGER,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`, `Pay_No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `Address` (
  `Address_No` INTEGER NOT NULL,
  `Name` VARCHAR(255),
  `Company` VARCHAR(255),
  `Street` VARCHAR(255),
  `Street2` VARCHAR(255),
  `City` VARCHAR(100),
  `State` VARCHAR(50),
  `Zip` VARCHAR(20),
  `Country` VARCHAR(100),
  `Phone` VARCHAR(50),
  `Contact` VARCHAR(255),
  `Misc1` VARCHAR(255),
  `Misc2` VARCHAR(255),
  `Misc3` VARCHAR(255),
  `Misc4` VARCHAR(255),
  `Misc5` VARCHAR(255),
  `Misc6` VARCHAR(255),
  `Misc7` VARCHAR(255),
  `Misc8` VARCHAR(255),
  `Misc9` VARCHAR(255),
  `Cell_Phone` VARCHAR(50),
  `Tax_ID` VARCHAR(50),
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Address_No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `PayeeIdx` (
  `Entity_No` INTEGER NOT NULL,
  `Pay_No` INTEGER,
  `Index_No` INTEGER NOT NULL,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`, `Index_No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `PayeeAE` (
  `Entity_No` INTEGER NOT NULL,
  `Pay_No` INTEGER NOT NULL,
  `Line_No` INTEGER NOT NULL,
  `Account_No` INTEGER,
  `Pay_Action` INTEGER,
  `Pay_Memo` VARCHAR(255),
  `Amount` DOUBLE,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`, `Pay_No`, `Line_No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `MemoPayees` (
  `Entity_No` INTEGER NOT NULL,
  `Memo_Pay_No` INTEGER NOT NULL,
  `Yr` INTEGER NOT NULL,
  `Memo_Pay_Name` VARCHAR(255),
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`, `Yr`, `Memo_Pay_No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `TCALink` (
  `EntityNo` INTEGER NOT NULL,
  `Yr` INTEGER NOT NULL,
  `ToTransNo` INTEGER NOT NULL,
  `ToLineNo` INTEGER DEFAULT NULL,
  `FromTransNo` INTEGER NOT NULL,
  `FromLineNo` INTEGER DEFAULT NULL,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`EntityNo`, `Yr`, `ToTransNo`, `FromTransNo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `AutoRptSet` (
  `Entity_No` INTEGER NOT NULL,
  `Report_Set` INTEGER NOT NULL,
  `Title` VARCHAR(255),
  `Print_To` INTEGER,
  `File_Name` VARCHAR(255),
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`, `Report_Set`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `AutoRpt` (
  `Entity_No` INTEGER NOT NULL,
  `Report_Set` INTEGER NOT NULL,
  `Report_No` INTEGER NOT NULL,
  `Report_Group` INTEGER,
  `Report_Menu` INTEGER,
  `Report_Month` INTEGER,
  `Month_From` INTEGER,
  `Month_To` INTEGER,
  `Status` INTEGER,
  `Pay_No` INTEGER,
  `Account_No` INTEGER,
  `Qualifier` VARCHAR(255),
  `Exclude` TINYINT,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`, `Report_No`, `Report_Set`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `Check_Form` (
  `Entity_No` INTEGER NOT NULL,
  `ChkInv` INTEGER NOT NULL,
  `Form_No` INTEGER NOT NULL,
  `Form_Desc` VARCHAR(255),
  `Pay_No` INTEGER,
  `Settings` INTEGER,
  `No_Rows` INTEGER,
  `No_Cols` INTEGER,
  `Check_No_Row` INTEGER,
  `Check_No_Col` INTEGER,
  `Date_Row` INTEGER,
  `Date_Col` INTEGER,
  `Pay_Name_Row` INTEGER,
  `Pay_Name_Col` INTEGER,
  `Amt_Digits_Row` INTEGER,
  `Amt_Digits_Col` INTEGER,
  `Amt_Words_Row` INTEGER,
  `Amt_Words_Col` INTEGER,
  `Memo_Row` INTEGER,
  `Memo_Col` INTEGER,
  `Address_Row` INTEGER,
  `Address_Col` INTEGER,
  `Account_Name_Row` INTEGER,
  `Account_Name_Col` INTEGER,
  `Payor_Address_Row` INTEGER,
  `Payor_Address_Col` INTEGER,
  `Stub_Row` INTEGER,
  `Stub_Col` INTEGER,
  `Margin_Top` INTEGER,
  `Margin_Left` INTEGER,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`, `ChkInv`, `Form_No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `Family` (
  `Family_No` INTEGER AUTO_INCREMENT NOT NULL,
  `Family_Name` VARCHAR(255),
  `Family_Last_Modified` DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Family_No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `EntityFamily` (
  `Family_No` INTEGER,
  `Entity_No` INTEGER,
  `Entity_Order` INTEGER,
  `EntityFamily_Last_Updated` DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `EntityAllocation` (
  `Family_No` INTEGER NOT NULL,
  `Entity_No` INTEGER NOT NULL,
  `Yr` CHAR(9) NOT NULL,
  `Mth` INTEGER NOT NULL,
  `Allocation` DECIMAL(14,10),
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Family_No`, `Entity_No`, `Yr`, `Mth`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `EntityMonth` (
  `EntityMonth_EntityNo` INTEGER NOT NULL,
  `EntityMonth_Year` INTEGER NOT NULL,
  `EntityMonth_Month` INTEGER,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`EntityMonth_EntityNo`, `EntityMonth_Year`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `EntityLock` (
  `Entity_No` INTEGER NOT NULL,
  `Logon` TINYINT UNSIGNED,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Entity_No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `UserActivity` (
  `Id` INTEGER AUTO_INCREMENT NOT NULL,
  `UserName` VARCHAR(255) NOT NULL,
  `App` TINYINT UNSIGNED NOT NULL,
  `LastHeartBeat` DATETIME NOT NULL,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `LoginUser` (
  `User_Id` INTEGER AUTO_INCREMENT NOT NULL,
  `User_Name` VARCHAR(255) NOT NULL,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`User_Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `AccessFamilySettings` (
  `Id` INTEGER AUTO_INCREMENT NOT NULL,
  `SettingName` VARCHAR(255) NOT NULL,
  `SettingValue` VARCHAR(255),
  `SettingType` INTEGER,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `AccessFamily` (
  `Id` INTEGER AUTO_INCREMENT NOT NULL,
  `FamilyName` VARCHAR(255) NOT NULL,
  `LastModified` DATETIME DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `AccessFamilyEntity` (
  `AccessFamilyId` INTEGER NOT NULL,
  `EntityId` INTEGER NOT NULL,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`AccessFamilyId`, `EntityId`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `AccessFamilyUser` (
  `AccessFamilyId` INTEGER NOT NULL,
  `UserId` INTEGER NOT NULL,
  CONSTRAINT `PrimaryKey` PRIMARY KEY (`AccessFamilyId`, `UserId`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

INSERT INTO `DBVersion` (`VerNo`) VALUES (8.9301);

INSERT INTO `AccessFamilySettings` (`SettingName`, `SettingValue`, `SettingType`) VALUES ('Enabled', 'false', 0);
