#pragma once

#include "features/kosten/models/kosten.h"
#include "features/kosten/presentation/bausteine.h"

#include <QWidget>

namespace quorvel::kosten {

// The card of the supplier requests. Until the request rows are built it is an empty slot in
// the page's column.
class AnfragenKarte final : public QWidget
{
    Q_OBJECT
public:
    AnfragenKarte(const KostenSeite &seite, Melde melde, QWidget *parent = nullptr);

    void zeige(const KostenSeite &seite);

private:
    Melde m_melde;
};

} // namespace quorvel::kosten
