// The creation handler: the server list into ServerList, then into the server picker.
#include "posting/Tfquellar.h"
#include "ui_fquellar.h"

#include "config/ServerList.h"
#include "posting/ServerListModel.h"

namespace pos::posting {

void Tfquellar::FormCreate()
{
    // A registry value of the wrong type throws out of here: the list stays empty and
    // the picker gets no items.
    ServerList.clear();
    const QString dir = diraplicacion();
    pos::config::readServerList(pos::config::serverListPath(dir), ServerList);

    serverItems_->setEntries(ServerList);
    ui_->Servidor->setCurrentIndex(0);   // nothing selected when the list is empty
    // Measured by its bytes: each entry's width would take seconds over a long list.
    if (!ServerList.empty())
        ui_->Servidor->widenListFor(ServerList.at(ServerList.longestIndex()));
}

} // namespace pos::posting
