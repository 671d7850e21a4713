#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/verwaltung/models/benutzer.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace quorvel {

class Knopf;
class ZeilenStapel;

// The area "Benutzer", only for users who may manage users: the firm's accounts with their
// marks, e-mail, role and last sign-in, opening one for editing, a new one, deactivating one,
// and what each role may do.
class BenutzerInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit BenutzerInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
};

// The list page inside the right check.
class BenutzerListenSeite : public QWidget
{
    Q_OBJECT
public:
    explicit BenutzerListenSeite(ProviderContainer &container);

    // The id whose deactivation runs, or none.
    std::optional<qint64> stilllegenFuer() const { return m_stilllegenFuer; }

private:
    QWidget *zeige(const BenutzerListe &liste, QWidget *bisher);
    QWidget *baueZeile(const Benutzer &b);
    QList<QWidget *> zellen(const Benutzer &b);
    void zeigeRollen(const BenutzerListe &liste);
    void setzeStilllegenFuer(std::optional<qint64> id);
    QCoro::Task<> _stilllegen(qint64 id);

    ProviderContainer &m_container;
    BenutzerListe m_liste;
    std::optional<qint64> m_stilllegenFuer;
    QWidget *m_inhalt = nullptr;
    ZeilenStapel *m_zeilen = nullptr;
    QWidget *m_rollen = nullptr;
    QList<QPointer<Knopf>> m_stilllegenKnoepfe;
    TaskScope m_scope{QStringLiteral("Benutzer nicht stillgelegt")};
};

} // namespace quorvel
