#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/dialog.h"
#include "core/ui/kinder.h"
#include "features/auth/models/geraet.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>

#include <optional>

class QLabel;

namespace quorvel {

class GeraetZeile;
class TextKnopf;

// "Angemeldete Geräte": the sign-ins of the own account (the app and the phone web page) with
// when each was last used, made and runs out, and a sign-off for every device but this one.
// Keys: "geraete-dialog", a row's "geraet-aktuell" or "geraet-abmelden-<id>",
// "geraete-leer", "geraete-fehler", "geraete-neu-laden", "geraete-schliessen".
class GeraeteDialog : public Dialogfenster
{
    Q_OBJECT
public:
    explicit GeraeteDialog(QWidget *parent, ProviderContainer &container = ProviderContainer::aktuell());

    // Loads the list anew; a list already shown stays until the new one is there.
    void laden();

private:
    QCoro::Task<> ladeListe();
    void abmelden(const Geraet &geraet);
    QCoro::Task<> meldeAb(Geraet geraet);
    void zeige();

    ProviderContainer &m_container;
    std::optional<QList<Geraet>> m_liste; // none until a load succeeded
    QString m_fehler;
    int m_laedt = 0;          // loads under way
    QSet<qint64> m_abmelden;  // devices being signed off

    QWidget *m_ladeBereich;
    QWidget *m_zeilenBereich;
    QLabel *m_leer;
    QLabel *m_fehlerText;
    TextKnopf *m_neuLaden;
    std::unique_ptr<GeschluesselteKinder<Geraet, GeraetZeile, qint64>> m_zeilen;
    TaskScope m_scope{QStringLiteral("Geräteliste")};
};

namespace geraete_dialog {

// Opens the list of signed-in devices over the window of `kontext`; completes when it is closed.
QCoro::Task<> zeigeGeraete(QWidget *kontext);

} // namespace geraete_dialog

} // namespace quorvel
