-- Orbisk books schema, layout 8.9301, MSSQL form. Generated from data/schema/tables.schema by "orbisk-books ddl"; do not edit.

CREATE TABLE [DBVersion] (
  [VerNo] FLOAT
);

CREATE TABLE [Entity] (
  [Entity_No] INTEGER NOT NULL,
  [Entity_Name] VARCHAR(255),
  [Entity_Type] INTEGER,
  [Last_Accessed] DATETIME,
  [Last_Year_Accessed] INTEGER,
  [Entity_Password] VARCHAR(50),
  [First_Name] VARCHAR(50),
  [Spouse] VARCHAR(50),
  [Last_Name] VARCHAR(50),
  [Calendar] VARCHAR(40),
  [Active_Month] INTEGER,
  [Start_Month] INTEGER,
  [End_Month] INTEGER,
  [Status] INTEGER,
  [Output_Mode] INTEGER,
  [Logon] INTEGER,
  [Time_Log] VARCHAR(255),
  [Operator] VARCHAR(50),
  [Prepared_By] VARCHAR(50),
  [User_Amt0] FLOAT,
  [User_Amt1] FLOAT,
  [User_Amt2] FLOAT,
  [User_Amt3] FLOAT,
  [User_Amt4] FLOAT,
  [User_Amt5] FLOAT,
  [User_Amt6] FLOAT,
  [User_Amt7] FLOAT,
  [User_Amt8] FLOAT,
  [User_Amt9] FLOAT,
  [User_Amt10] FLOAT,
  [Opt_Sys] INTEGER,
  [Opt_Trans_Entry] INTEGER,
  [Opt_Status] INTEGER,
  [Opt_Add_Symbol] INTEGER,
  [Opt_Closed_Months] INTEGER,
  [Last_Trans_Cat] INTEGER,
  [Journal] INTEGER,
  [Cap_Gain_Short_ActNo] INTEGER,
  [Cap_Gain_Mid_ActNo] INTEGER,
  [Cap_Gain_Long_ActNo] INTEGER,
  [Transfer_Clr_ActNo] INTEGER,
  [Unreal_Gain_ActNo] INTEGER,
  [Opt_Print_Check] INTEGER,
  [Opt_Act_Inv] INTEGER,
  [Last_Eval_Date] DATETIME,
  [Last_Report_Group] INTEGER,
  [Last_Report_No] INTEGER,
  [Opt_New_Year] INTEGER,
  [Opt_Act_Name] INTEGER,
  [Opt_Pay_Name] INTEGER,
  [Prev_Version] INTEGER,
  [Rpt_Opt_ISBS] INTEGER,
  [Rpt_Opt_ISBS2] INTEGER,
  [Rpt_Opt_ISBS3] INTEGER,
  [Rpt_Opt_IS_PercentNo] INTEGER,
  [Rpt_Opt_BS_PercentNo] INTEGER,
  [Rpt_Opt_IS_Titles] INTEGER,
  [Rpt_Opt_BS_Titles] INTEGER,
  [Rpt_Opt_Tax] INTEGER,
  [Rpt_Opt_Inv] INTEGER,
  [Rpt_Opt_Inv2] INTEGER,
  [Rpt_Opt_Trans_Entry] INTEGER,
  [Rpt_Sort_Trans_Entry] INTEGER,
  [Rpt_Trans_Entry_Status] INTEGER,
  [Rpt_Opt_Trans_Pay] INTEGER,
  [Rpt_Opt_Trans_Act] INTEGER,
  [Rpt_Sort_Trans_Act] INTEGER,
  [Rpt_Opt_Trial_Bal] INTEGER,
  [Rpt_Opt_COA] INTEGER,
  [MNT] VARCHAR(12),
  [Bottom_Margin] INTEGER,
  [Data_Version] VARCHAR(20),
  [Year_List] VARCHAR(255),
  [Deleted] BIT,
  [Deleted_Date] DATETIME,
  [Entity_Abbr] VARCHAR(255),
  [Opt_Closed_Year] INTEGER,
  [Logon_User] VARCHAR(255),
  [Rpt_Opt_Alloc] INTEGER,
  [Rpt_Opt_Alloc2] INTEGER,
  [Rpt_Opt_AllocPercentNo] INTEGER,
  [Rpt_Opt_ROI] INTEGER,
  [Rpt_Opt_ROIPercentNo] INTEGER,
  CONSTRAINT [PK_Entity] PRIMARY KEY ([Entity_No])
);

CREATE TABLE [Accounts] (
  [Entity_No] INTEGER NOT NULL,
  [Account_No] INTEGER NOT NULL,
  [Account_Name] VARCHAR(255),
  [Account_Class] INTEGER,
  [Start_Date] DATETIME,
  [Delete_Date] DATETIME,
  [Account_Code] INTEGER,
  [Amt_Currency] VARCHAR(5),
  [Cash_Flow] BIT,
  [Format_Type] INTEGER,
  [Date_Acquired] DATETIME,
  [Date_Sold] DATETIME,
  [Symbol] VARCHAR(20),
  [CUSIP] VARCHAR(20),
  [Account_Desc] VARCHAR(255),
  [Broker_Account_Id] VARCHAR(50),
  [Evaluation_Date] DATETIME,
  [Price] FLOAT,
  [Tax_Basis] FLOAT,
  [Cost_Basis] FLOAT,
  [Qty] FLOAT,
  [Proceeds] FLOAT,
  [Last_Check_No] INTEGER,
  [Form_No] INTEGER,
  CONSTRAINT [PK_Accounts] PRIMARY KEY ([Entity_No], [Account_No])
);

CREATE TABLE [Balances] (
  [Entity_No] INTEGER NOT NULL,
  [Account_No] INTEGER NOT NULL,
  [Yr] INTEGER NOT NULL,
  [Payment] FLOAT,
  [Balance0] FLOAT,
  [Balance1] FLOAT,
  [Balance2] FLOAT,
  [Balance3] FLOAT,
  [Balance4] FLOAT,
  [Balance5] FLOAT,
  [Balance6] FLOAT,
  [Balance7] FLOAT,
  [Balance8] FLOAT,
  [Balance9] FLOAT,
  [Balance10] FLOAT,
  [Balance11] FLOAT,
  [Balance12] FLOAT,
  [Budget1] FLOAT,
  [Budget2] FLOAT,
  [Budget3] FLOAT,
  [Budget4] FLOAT,
  [Budget5] FLOAT,
  [Budget6] FLOAT,
  [Budget7] FLOAT,
  [Budget8] FLOAT,
  [Budget9] FLOAT,
  [Budget10] FLOAT,
  [Budget11] FLOAT,
  [Budget12] FLOAT,
  [Cost0] FLOAT,
  [Cost1] FLOAT,
  [Cost2] FLOAT,
  [Cost3] FLOAT,
  [Cost4] FLOAT,
  [Cost5] FLOAT,
  [Cost6] FLOAT,
  [Cost7] FLOAT,
  [Cost8] FLOAT,
  [Cost9] FLOAT,
  [Cost10] FLOAT,
  [Cost11] FLOAT,
  [Cost12] FLOAT,
  [Tax0] FLOAT,
  [Tax1] FLOAT,
  [Tax2] FLOAT,
  [Tax3] FLOAT,
  [Tax4] FLOAT,
  [Tax5] FLOAT,
  [Tax6] FLOAT,
  [Tax7] FLOAT,
  [Tax8] FLOAT,
  [Tax9] FLOAT,
  [Tax10] FLOAT,
  [Tax11] FLOAT,
  [Tax12] FLOAT,
  [Qty0] FLOAT,
  [Qty1] FLOAT,
  [Qty2] FLOAT,
  [Qty3] FLOAT,
  [Qty4] FLOAT,
  [Qty5] FLOAT,
  [Qty6] FLOAT,
  [Qty7] FLOAT,
  [Qty8] FLOAT,
  [Qty9] FLOAT,
  [Qty10] FLOAT,
  [Qty11] FLOAT,
  [Qty12] FLOAT,
  [Price0] FLOAT,
  [Price1] FLOAT,
  [Price2] FLOAT,
  [Price3] FLOAT,
  [Price4] FLOAT,
  [Price5] FLOAT,
  [Price6] FLOAT,
  [Price7] FLOAT,
  [Price8] FLOAT,
  [Price9] FLOAT,
  [Price10] FLOAT,
  [Price11] FLOAT,
  [Price12] FLOAT,
  [Eval_Date0] DATETIME,
  [Eval_Date1] DATETIME,
  [Eval_Date2] DATETIME,
  [Eval_Date3] DATETIME,
  [Eval_Date4] DATETIME,
  [Eval_Date5] DATETIME,
  [Eval_Date6] DATETIME,
  [Eval_Date7] DATETIME,
  [Eval_Date8] DATETIME,
  [Eval_Date9] DATETIME,
  [Eval_Date10] DATETIME,
  [Eval_Date11] DATETIME,
  [Eval_Date12] DATETIME,
  CONSTRAINT [PK_Balances] PRIMARY KEY ([Entity_No], [Account_No], [Yr])
);

CREATE TABLE [Transactions] (
  [Entity_No] INTEGER NOT NULL,
  [Trans_No] INTEGER NOT NULL,
  [Yr] INTEGER NOT NULL,
  [Mth] INTEGER,
  [Journal_No] INTEGER,
  [Check_No] INTEGER,
  [Pay_No] INTEGER,
  [Trans_Date] DATETIME,
  [Status] INTEGER,
  [Amount] FLOAT,
  [Amt_Currency] VARCHAR(5),
  [Account_No] INTEGER,
  [Dis_No] INTEGER,
  [InvMemo_No] INTEGER,
  CONSTRAINT [PK_Transactions] PRIMARY KEY ([Entity_No], [Trans_No], [Yr])
);

CREATE TABLE [Distributions] (
  [Entity_No] INTEGER NOT NULL,
  [Dis_No] INTEGER,
  [Yr] INTEGER NOT NULL,
  [Trans_No] INTEGER NOT NULL,
  [Line_No] INTEGER NOT NULL,
  [Account_No] INTEGER,
  [Memos] VARCHAR(255),
  [Amount] FLOAT,
  [Amt_Currency] VARCHAR(5),
  [Dis_Ptr] INTEGER,
  CONSTRAINT [PK_Distributions] PRIMARY KEY ([Entity_No], [Yr], [Trans_No], [Line_No])
);

CREATE TABLE [Memos] (
  [Entity_No] INTEGER NOT NULL,
  [Memo_No] INTEGER NOT NULL,
  [Yr] INTEGER NOT NULL,
  [Memos] VARCHAR(255),
  [Inv_Date] DATETIME,
  [Qty] FLOAT,
  [Memo_Type] INTEGER,
  [Inv_Trans] INTEGER,
  [Tax_Basis] FLOAT,
  [Amt_Currency] VARCHAR(5),
  [Symbol] VARCHAR(20),
  [Memo_Ptr] INTEGER,
  CONSTRAINT [PK_Memos] PRIMARY KEY ([Entity_No], [Yr], [Memo_No])
);

CREATE TABLE [COAIdx] (
  [Entity_No] INTEGER NOT NULL,
  [Index_No] INTEGER NOT NULL,
  [Account_Code] INTEGER,
  [Tax_Code] INTEGER,
  [Group_Type] INTEGER,
  [Pass] INTEGER,
  [Group_No] INTEGER,
  CONSTRAINT [PK_COAIdx] PRIMARY KEY ([Entity_No], [Index_No])
);

CREATE TABLE [COA] (
  [Group_No] INTEGER NOT NULL,
  [Group_Name] VARCHAR(255),
  [Account_Code] INTEGER,
  [Format_Type] INTEGER,
  [Tax_Code] INTEGER,
  [Group_Type] INTEGER,
  [Entity_No] INTEGER NOT NULL,
  CONSTRAINT [PK_COA] PRIMARY KEY ([Entity_No], [Group_No])
);

CREATE TABLE [MCA] (
  [MCA_No] INTEGER NOT NULL,
  [Group_Name] VARCHAR(255),
  [Account_Code] INTEGER,
  [Format_Type] INTEGER,
  [Tax_Code] INTEGER,
  [Group_Type] INTEGER,
  CONSTRAINT [PK_MCA] PRIMARY KEY ([MCA_No])
);

CREATE TABLE [AccountIdx] (
  [Entity_No] INTEGER NOT NULL,
  [Account_No] INTEGER,
  [Index_No] INTEGER NOT NULL,
  CONSTRAINT [PK_AccountIdx] PRIMARY KEY ([Entity_No], [Index_No])
);

CREATE TABLE [Payee] (
  [Pay_Name] VARCHAR(255),
  [Pay_No] INTEGER NOT NULL,
  [Pay_For] VARCHAR(255),
  [Entity_No] INTEGER NOT NULL,
  [Address_No] INTEGER,
  [Start_Date] DATETIME,
  [Delete_Date] DATETIME,
  [Set_No] INTEGER,
  [Due_Date] DATETIME,
  [PayeePayor] INTEGER,
  [How_Often] INTEGER,
  [How_OftenNo] INTEGER,
  [MD] INTEGER,
  CONSTRAINT [PK_Payee] PRIMARY KEY ([Entity_No], [Pay_No])
);

CREATE TABLE [Address] (
  [Address_No] INTEGER NOT NULL,
  [Name] VARCHAR(255),
  [Company] VARCHAR(255),
  [Street] VARCHAR(255),
  [Street2] VARCHAR(255),
  [City] VARCHAR(100),
  [State] VARCHAR(50),
  [Zip] VARCHAR(20),
  [Country] VARCHAR(100),
  [Phone] VARCHAR(50),
  [Contact] VARCHAR(255),
  [Misc1] VARCHAR(255),
  [Misc2] VARCHAR(255),
  [Misc3] VARCHAR(255),
  [Misc4] VARCHAR(255),
  [Misc5] VARCHAR(255),
  [Misc6] VARCHAR(255),
  [Misc7] VARCHAR(255),
  [Misc8] VARCHAR(255),
  [Misc9] VARCHAR(255),
  [Cell_Phone] VARCHAR(50),
  [Tax_ID] VARCHAR(50),
  CONSTRAINT [PK_Address] PRIMARY KEY ([Address_No])
);

CREATE TABLE [PayeeIdx] (
  [Entity_No] INTEGER NOT NULL,
  [Pay_No] INTEGER,
  [Index_No] INTEGER NOT NULL,
  CONSTRAINT [PK_PayeeIdx] PRIMARY KEY ([Entity_No], [Index_No])
);

CREATE TABLE [PayeeAE] (
  [Entity_No] INTEGER NOT NULL,
  [Pay_No] INTEGER NOT NULL,
  [Line_No] INTEGER NOT NULL,
  [Account_No] INTEGER,
  [Pay_Action] INTEGER,
  [Pay_Memo] VARCHAR(255),
  [Amount] FLOAT,
  CONSTRAINT [PK_PayeeAE] PRIMARY KEY ([Entity_No], [Pay_No], [Line_No])
);

CREATE TABLE [MemoPayees] (
  [Entity_No] INTEGER NOT NULL,
  [Memo_Pay_No] INTEGER NOT NULL,
  [Yr] INTEGER NOT NULL,
  [Memo_Pay_Name] VARCHAR(255),
  CONSTRAINT [PK_MemoPayees] PRIMARY KEY ([Entity_No], [Yr], [Memo_Pay_No])
);

CREATE TABLE [TCALink] (
  [EntityNo] INTEGER NOT NULL,
  [Yr] INTEGER NOT NULL,
  [ToTransNo] INTEGER NOT NULL,
  [ToLineNo] INTEGER DEFAULT NULL,
  [FromTransNo] INTEGER NOT NULL,
  [FromLineNo] INTEGER DEFAULT NULL,
  CONSTRAINT [PK_TCALink] PRIMARY KEY ([EntityNo], [Yr], [ToTransNo], [FromTransNo])
);

CREATE TABLE [AutoRptSet] (
  [Entity_No] INTEGER NOT NULL,
  [Report_Set] INTEGER NOT NULL,
  [Title] VARCHAR(255),
  [Print_To] INTEGER,
  [File_Name] VARCHAR(255),
  CONSTRAINT [PK_AutoRptSet] PRIMARY KEY ([Entity_No], [Report_Set])
);

CREATE TABLE [AutoRpt] (
  [Entity_No] INTEGER NOT NULL,
  [Report_Set] INTEGER NOT NULL,
  [Report_No] INTEGER NOT NULL,
  [Report_Group] INTEGER,
  [Report_Menu] INTEGER,
  [Report_Month] INTEGER,
  [Month_From] INTEGER,
  [Month_To] INTEGER,
  [Status] INTEGER,
  [Pay_No] INTEGER,
  [Account_No] INTEGER,
  [Qualifier] VARCHAR(255),
  [Exclude] BIT,
  CONSTRAINT [PK_AutoRpt] PRIMARY KEY ([Entity_No], [Report_No], [Report_Set])
);

CREATE TABLE [Check_Form] (
  [Entity_No] INTEGER NOT NULL,
  [ChkInv] INTEGER NOT NULL,
  [Form_No] INTEGER NOT NULL,
  [Form_Desc] VARCHAR(255),
  [Pay_No] INTEGER,
  [Settings] INTEGER,
  [No_Rows] INTEGER,
  [No_Cols] INTEGER,
  [Check_No_Row] INTEGER,
  [Check_No_Col] INTEGER,
  [Date_Row] INTEGER,
  [Date_Col] INTEGER,
  [Pay_Name_Row] INTEGER,
  [Pay_Name_Col] INTEGER,
  [Amt_Digits_Row] INTEGER,
  [Amt_Digits_Col] INTEGER,
  [Amt_Words_Row] INTEGER,
  [Amt_Words_Col] INTEGER,
  [Memo_Row] INTEGER,
  [Memo_Col] INTEGER,
  [Address_Row] INTEGER,
  [Address_Col] INTEGER,
  [Account_Name_Row] INTEGER,
  [Account_Name_Col] INTEGER,
  [Payor_Address_Row] INTEGER,
  [Payor_Address_Col] INTEGER,
  [Stub_Row] INTEGER,
  [Stub_Col] INTEGER,
  [Margin_Top] INTEGER,
  [Margin_Left] INTEGER,
  CONSTRAINT [PK_Check_Form] PRIMARY KEY ([Entity_No], [ChkInv], [Form_No])
);

CREATE TABLE [Family] (
  [Family_No] INT IDENTITY(1,1) NOT NULL,
  [Family_Name] VARCHAR(255),
  [Family_Last_Modified] DATETIME NOT NULL DEFAULT GETDATE(),
  CONSTRAINT [PK_Family] PRIMARY KEY ([Family_No])
);

CREATE TABLE [EntityFamily] (
  [Family_No] INTEGER,
  [Entity_No] INTEGER,
  [Entity_Order] INTEGER,
  [EntityFamily_Last_Updated] DATETIME NOT NULL DEFAULT GETDATE()
);

CREATE TABLE [EntityAllocation] (
  [Family_No] INTEGER NOT NULL,
  [Entity_No] INTEGER NOT NULL,
  [Yr] CHAR(9) NOT NULL,
  [Mth] INTEGER NOT NULL,
  [Allocation] DECIMAL(14,10),
  CONSTRAINT [PK_EntityAllocation] PRIMARY KEY ([Family_No], [Entity_No], [Yr], [Mth])
);

CREATE TABLE [EntityMonth] (
  [EntityMonth_EntityNo] INTEGER NOT NULL,
  [EntityMonth_Year] INTEGER NOT NULL,
  [EntityMonth_Month] INTEGER,
  CONSTRAINT [PK_EntityMonth] PRIMARY KEY ([EntityMonth_EntityNo], [EntityMonth_Year])
);

CREATE TABLE [EntityLock] (
  [Entity_No] INTEGER NOT NULL,
  [Logon] TINYINT,
  CONSTRAINT [PK_EntityLock] PRIMARY KEY ([Entity_No])
);

CREATE TABLE [UserActivity] (
  [Id] INT IDENTITY(1,1) NOT NULL,
  [UserName] VARCHAR(255) NOT NULL,
  [App] TINYINT NOT NULL,
  [LastHeartBeat] DATETIME NOT NULL,
  CONSTRAINT [PK_UserActivity] PRIMARY KEY ([Id])
);

CREATE TABLE [LoginUser] (
  [User_Id] INT IDENTITY(1,1) NOT NULL,
  [User_Name] VARCHAR(255) NOT NULL,
  CONSTRAINT [PK_LoginUser] PRIMARY KEY ([User_Id])
);

CREATE TABLE [AccessFamilySettings] (
  [Id] INT IDENTITY(1,1) NOT NULL,
  [SettingName] VARCHAR(255) NOT NULL,
  [SettingValue] VARCHAR(255),
  [SettingType] INTEGER,
  CONSTRAINT [PK_AccessFamilySettings] PRIMARY KEY ([Id])
);

CREATE TABLE [AccessFamily] (
  [Id] INT IDENTITY(1,1) NOT NULL,
  [FamilyName] VARCHAR(255) NOT NULL,
  [LastModified] DATETIME DEFAULT GETDATE(),
  CONSTRAINT [PK_AccessFamily] PRIMARY KEY ([Id])
);

CREATE TABLE [AccessFamilyEntity] (
  [AccessFamilyId] INTEGER NOT NULL,
  [EntityId] INTEGER NOT NULL,
  CONSTRAINT [PK_AccessFamilyEntity] PRIMARY KEY ([AccessFamilyId], [EntityId])
);

CREATE TABLE [AccessFamilyUser] (
  [AccessFamilyId] INTEGER NOT NULL,
  [UserId] INTEGER NOT NULL,
  CONSTRAINT [PK_AccessFamilyUser] PRIMARY KEY ([AccessFamilyId], [UserId])
);

INSERT INTO [DBVersion] ([VerNo]) VALUES (8.9301);

INSERT INTO [AccessFamilySettings] ([SettingName], [SettingValue], [SettingType]) VALUES ('Enabled', 'false', 0);
