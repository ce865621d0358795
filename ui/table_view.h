#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/outlet_owner.h"

namespace zanvio::ui {

class TableView;

// One row, drawn from the interface file named after its class. Its content view carries the
// row's look as a whole (its alpha fades the row).
class TableViewCell : public OutletOwner {
public:
    explicit TableViewCell(std::string className) : OutletOwner(std::move(className)) {
        registerOutlet("contentView", contentView);
    }
    View contentView;
};

// A view above the rows, drawn from its own interface file.
class TableHeaderView : public OutletOwner {
public:
    using OutletOwner::OutletOwner;
};

// What a screen answers for its one-section table.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfRows(TableView& tableView) = 0;
    // Fills the row's cell, taken from dequeueReusableCell.
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView& tableView, int row) = 0;
    virtual void didSelectRow(TableView& tableView, int row) = 0;
    virtual std::shared_ptr<TableHeaderView> headerView(TableView& /*tableView*/) { return nullptr; }
};

// A scrolling list of rows of one height under an optional header. Every row counts as visible:
// the lists here are short, and the drawing side scrolls what does not fit.
class TableView : public View {
public:
    TableView();

    TableViewDataSource* dataSource = nullptr;

    Property<int> numberOfRows{0};
    Property<double> rowHeight{44.0};
    Property<double> sectionHeaderHeight{0.0};
    Property<double> contentInsetTop{0.0};
    Property<bool> allowsSelection{true};
    // Raised by reloadData, so the drawing side asks for every row again.
    Property<int> reloadCount{0};

    void registerCell(const std::string& reuseIdentifier, std::function<std::shared_ptr<TableViewCell>()> factory);
    // The cell the row had before when it is of this kind (rows keep their state across reloads),
    // else a new one; nothing when the kind was never registered.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier, int row);

    // Asks the data source for every row again.
    void reloadData();
    std::shared_ptr<TableViewCell> cellForRow(int row);
    std::shared_ptr<TableHeaderView> headerView();
    // The cells of all rows, in order.
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    void selectRow(int row);

private:
    std::map<std::string, std::function<std::shared_ptr<TableViewCell>()>> factories_;
    std::map<int, std::pair<std::string, std::shared_ptr<TableViewCell>>> cells_;
    std::shared_ptr<TableHeaderView> header_;
};

}  // namespace zanvio::ui
