#pragma once

#include "core/providers/provider.h"
#include "core/ui/nachfuellen.h"
#include "features/postfach/models/postfach.h"

#include <QSet>
#include <QWidget>

#include <functional>

namespace quorvel {

class ZeilenStapel;

// One sent mail ("mail-<id>"): the title row (time, subject, badges) opens and closes the
// details: recipients, the error, the text, the link button and the attachments. A closed mail
// scrolled away takes over another closed mail of the same badges.
class PostfachEintrag final : public QWidget, public Nachfuellbar
{
    Q_OBJECT
public:
    PostfachEintrag(qint64 projektId, const PostfachMail &mail, bool offen, std::function<void(bool)> umgeschaltet,
                    ProviderContainer &container, QWidget *parent = nullptr);

    // "12.05.2025 16:45", or the date alone.
    static QString zeitText(const PostfachMail &mail);

    bool offen() const;
    void setzeOffen(bool offen);

    bool passtZu(const QWidget *zwilling) const override;
    void uebernimm(QWidget *zwilling) override;

private:
    QWidget *baueDetails();
    void oeffneAnhang(const PostfachAnhang &anhang);

    qint64 m_projektId;
    PostfachMail m_mail;
    std::function<void(bool)> m_umgeschaltet;
    ProviderContainer &m_container;
    QWidget *m_kopf;
    QWidget *m_details = nullptr;
};

// The sections of the mailbox with their mails. The section titles and mails are rows built as
// they come into view; a row stays while its mail reads the same.
class PostfachListe final : public QWidget
{
    Q_OBJECT
public:
    PostfachListe(qint64 projektId, ProviderContainer &container, QWidget *parent = nullptr);

    void zeige(const Postfach &postfach);
    ZeilenStapel *zeilen() const { return m_zeilen; }

private:
    qint64 m_projektId;
    ProviderContainer &m_container;
    ZeilenStapel *m_zeilen;
    QWidget *m_leer;
    QSet<qint64> m_offen; // the mails opened, kept while their rows come and go
};

// The tab "Postfach" of a project: the card "Gesendete Nachrichten".
class PostfachInhalt final : public QWidget
{
    Q_OBJECT
public:
    explicit PostfachInhalt(qint64 projektId, QWidget *parent = nullptr,
                            ProviderContainer &container = ProviderContainer::aktuell());
};

} // namespace quorvel
