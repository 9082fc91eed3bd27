#pragma once
// The user profile grid: every user with name, password hash, description, disabled flag and, per permission
// function, the five rights View, Add, Change, Delete and All as check states. A plain table (no widget): the
// windows show it, the rights questions read it.
//
// Layout: row 0 headings; rows 1 to 3 user name, description, disabled box of each user block; the outline of the
// permission template from row 4 (the root "Functions") on. Columns 0 to 2 are the node name, the function name
// and the function number; user k owns the block of columns 3 + 5 (k - 1) to + 4 (View, Add, Change, Delete, All).
// The column data of a block's first column is the user's password hash (PasswordHash.h).
//
// File form (qxu2.dat, read by no other program): UTF-8 JSON
//   {"format": "orbisk-user-profiles", "formatVersion": 1, "rows": R, "cols": C,
//    "cells": [[cell, ...] per row],          cell = {"t": text, "k": check state, "b": bold} (keys left out when
//                                              empty, 0 or false)
//    "rowNode": [bool per row], "rowLevel": [int per row], "rowHidden": [bool per row],
//    "colData": [text per column], "colWidth": [int per column], "colHidden": [bool per column]}
#include <QByteArray>
#include <QString>
#include <vector>

namespace users {

// The check state of a cell: no box, checked, unchecked.
enum CheckState : int { NoBox = 0, Checked = 1, Unchecked = 2 };

// No back colour is kept: every cell of a user's block shows the grid's default back colour (the editor gives it
// again when the file is loaded), so storing it would only repeat the same colour in every cell of the file.
struct ProfileCell {
    QString text;
    int check = NoBox;
    bool bold = false;
};

constexpr int kFirstOutlineRow = 4;  // the root row "Functions"
constexpr int kFirstUserColumn = 3;  // ADMIN's View column
constexpr int kBlockWidth = 5;

// What a profile file may declare and hold. The template builder and the editor keep within these, so that every
// file the program writes is one it reads back.
constexpr int kMaxProfileRows = 100000;
constexpr int kMaxProfileCols = 100000;
constexpr qint64 kMaxProfileFileBytes = 256LL * 1024 * 1024;

class ProfileGrid {
public:
    int rows() const { return static_cast<int>(cells_.size()); }
    int cols() const { return cols_; }
    void setRows(int rows);
    void setCols(int cols);
    void clear();

    const ProfileCell& cell(int row, int col) const;
    ProfileCell& cell(int row, int col);
    QString text(int row, int col) const { return inside(row, col) ? cell(row, col).text : QString(); }
    void setText(int row, int col, const QString& text) { cell(row, col).text = text; }
    int check(int row, int col) const { return inside(row, col) ? cell(row, col).check : NoBox; }
    void setCheck(int row, int col, int state) { cell(row, col).check = state; }

    bool isNode(int row) const { return row >= 0 && row < rows() && rowNode_[row]; }
    void setNode(int row, bool node) { rowNode_[row] = node; }
    int level(int row) const { return row >= 0 && row < rows() ? rowLevel_[row] : 0; }
    void setLevel(int row, int level) { rowLevel_[row] = level; }
    bool rowHidden(int row) const { return rowHidden_[row]; }
    void setRowHidden(int row, bool hidden) { rowHidden_[row] = hidden; }

    QString colData(int col) const { return col >= 0 && col < cols_ ? colData_[col] : QString(); }
    void setColData(int col, const QString& data) { colData_[col] = data; }
    bool colHidden(int col) const { return colHidden_[col]; }
    void setColHidden(int col, bool hidden) { colHidden_[col] = hidden; }
    int colWidth(int col) const { return colWidth_[col]; }
    void setColWidth(int col, int width) { colWidth_[col] = width; }

    // Inserts an empty row before `row` (row == rows() appends).
    void insertRow(int row);
    void appendRow() { insertRow(rows()); }
    // Removes `count` columns from `col` on.
    void removeCols(int col, int count);

    // The number of user blocks: (columns - 3) / 5.
    int userCount() const { return cols_ > kFirstUserColumn ? (cols_ - kFirstUserColumn) / kBlockWidth : 0; }

    // The node's range: the rows after it up to, not including, the next node of the same or a lower level; the
    // root's range runs to the last row. Gives the range's last row (the node itself when it is empty).
    int nodeRangeEnd(int node) const;
    // The nearest node above whose level is lower than the row's; for a level-0 row other than the root, the
    // nearest node above. -1 for the root and for rows without one.
    int parentNode(int row) const;
    // The last row whose parent is the node (the node itself when it has none).
    int lastChild(int node) const;

    QByteArray toJson() const;
    // False (and the grid untouched) when the bytes are no profile file of ours. The declared size must be one the
    // bytes themselves can back (every cell is written, at least as "{}" and a separator) before a cell is made.
    bool fromJson(const QByteArray& bytes, QString* error = nullptr);

private:
    bool inside(int row, int col) const { return row >= 0 && row < rows() && col >= 0 && col < cols_; }
    int cols_ = 0;
    std::vector<std::vector<ProfileCell>> cells_;
    std::vector<bool> rowNode_, rowHidden_;
    std::vector<int> rowLevel_;
    std::vector<QString> colData_;
    std::vector<bool> colHidden_;
    std::vector<int> colWidth_;
};

}  // namespace users
