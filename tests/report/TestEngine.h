#pragma once
// A small report engine for the tests, written as every report engine is: column setup once, then lines through
// the report grid interface.
#include <QString>

#include "platform/ReportGrid.h"
#include "report/ReportGridInterface.h"

namespace testengine {

using namespace report;

// A small engine as every report engine is written: column setup once, then lines through the interface.
// Payees by category with the engine's own subtotal and total lines:
//   Food:  Grocer 10.00, Baker 20.50            -> subtotal 30.50
//   Rent:  Landlord 1,000.00                    -> subtotal 1,000.00
//   total 1,030.50
struct TestEngine {
    long entityCol = 0, offset = 0;
    long colPayee = 0, colCategory = 0, colAmount = 0, colMemo = 0;

    void ColumnSetup() {
        GetEntityColumn(entityCol, offset);
        colPayee = offset + 1;
        colCategory = offset + 2;
        colAmount = offset + 3;
        colMemo = 0;  // switched off by an option
        SetFixedRowAndColumn();
        SetColumnCount(offset + 3);
        SetColumnHeader(entityCol, "Entity");
        SetColumnHeader(colPayee, "Payee");
        SetColumnHeader(colCategory, "Category");
        SetColumnHeader(colAmount, "Amount");
        FormatAmountColumn(colAmount, true, true, true);
        SetBreakColumn(colCategory);
        SetAccountColumn(colCategory);
        SetPayeeColumn(colPayee);
        FinishColumnSetup(colPayee);
    }

    void Line(const QString& entity, const QString& payee, const QString& category, double amount) {
        const long row = AddRowText(entityCol, entity);
        SetCellText(colPayee, row, payee);
        SetCellText(colCategory, row, category);
        SetCellNumber(colAmount, row, amount);
        SetCellText(colMemo, row, "never written");
    }

    void Subtotal(const QString& entity, const QString& category, double amount) {
        UnderlineCell(GetUsedRowCount(), colAmount);
        const long row = AddRowText(entityCol, entity);
        SetCellText(colPayee, row, "Total " + category);
        SetCellNumber(colAmount, row, amount);
        MarkSubtotalRow(row);
    }

    void Run(const QString& entity) {
        SetUsedRowCount(0);
        if (IsGridEmpty()) ColumnSetup();
        int pending = 0;
        const long caption = AddRowText(entityCol, entity);
        SetCellTextUnderlined(colPayee, caption, "Food");
        MarkGroupCaptionRow(caption);
        Line(entity, "Grocer", "Food", 10);
        Line(entity, "Baker", "Food", 20.5);
        Subtotal(entity, "Food", 30.5);
        pending = 1;
        AddPendingSpacerRow(entityCol, entity, pending);
        AddPendingSpacerRow(entityCol, entity, pending);  // at most one separator
        Line(entity, "Landlord", "Rent", 1000);
        Subtotal(entity, "Rent", 1000);
        const long total = AddRowText(entityCol, entity);
        SetCellText(colPayee, total, "Total");
        SetCellNumber(colAmount, total, 1030.5);
        MarkTotalRow(total);
        DoubleUnderlineCellAbove(total + 1, colAmount);
        Grid().setRows(static_cast<int>(GetUsedRowCount() + 1));  // the run's end
    }
};

}  // namespace testengine
