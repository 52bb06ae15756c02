#pragma once
// The server picker's items: a copy of the window's server list, shown as a list model
// that decodes an entry only when the picker asks for it. A combo box's own item model
// makes an item object per entry, which for a list of millions of lines took seconds
// and gigabytes before the window could show.
#include <QAbstractListModel>

#include "config/ServerList.h"

namespace pos::posting {

class ServerListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ServerListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // Replaces the items by the entries, in order.
    void setEntries(const pos::config::ServerEntries& entries);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    pos::config::ServerEntries entries_;
};

} // namespace pos::posting
