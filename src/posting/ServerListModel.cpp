#include "posting/ServerListModel.h"

#include <algorithm>
#include <climits>

namespace pos::posting {

void ServerListModel::setEntries(const pos::config::ServerEntries& entries)
{
    beginResetModel();
    entries_ = entries;
    endResetModel();
}

int ServerListModel::rowCount(const QModelIndex& parent) const
{
    // A picker counts its items in an int: a list beyond that shows its first ones.
    return parent.isValid() ? 0 : int(std::min<qsizetype>(entries_.size(), INT_MAX));
}

QVariant ServerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return entries_.at(index.row());
}

} // namespace pos::posting
