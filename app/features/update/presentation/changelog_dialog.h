#pragma once

#include "core/async/taskscope.h"
#include "core/providers/asyncvalue.h"
#include "core/providers/provider.h"
#include "core/ui/dialog.h"
#include "features/update/models/changelog.h"

#include <QCoro/QCoroTask>

class QLabel;
class QVBoxLayout;

namespace quorvel {

// "Was ist neu": the product website's changelog, the newest version open, the older ones
// below "Vorher" as rows that open. Keys: "changelog-dialog", "changelog-hinweis",
// "changelog-<version>" for the older rows, "changelog-browser", "changelog-schliessen".
class ChangelogDialog : public Dialogfenster
{
    Q_OBJECT
public:
    explicit ChangelogDialog(QWidget *parent, ProviderContainer &container = ProviderContainer::aktuell());

private:
    void zeige(const AsyncValue<ChangelogListe> &liste);
    void zeigeEintraege(const ChangelogListe &liste);

    ProviderContainer &m_container;
    QWidget *m_laden;
    QLabel *m_hinweis;
    QWidget *m_eintraege = nullptr;
    QVBoxLayout *m_spalte;
    TaskScope m_scope{QStringLiteral("Neuigkeiten nicht geöffnet")};
};

// "Quorvel aktualisiert sich selbst": what a demonstration server shows instead of installing.
// Keys: "update-vorfuehrung", "update-verstanden".
class VorfuehrungDialog : public Dialogfenster
{
    Q_OBJECT
public:
    explicit VorfuehrungDialog(QWidget *parent);
};

namespace changelog_dialog {

// Opens "Was ist neu" over the window of `kontext`; completes when it is closed.
QCoro::Task<> zeigeChangelog(QWidget *kontext);
// Opens the demonstration of the self-update; completes when it is closed.
QCoro::Task<> zeigeVorfuehrung(QWidget *kontext);

} // namespace changelog_dialog

} // namespace quorvel
