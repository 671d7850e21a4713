#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/dialog.h"
#include "features/kosten/models/kosten.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

namespace quorvel {
class AntwortAnFeld;
class AntwortAnWahl;
class Feld;
class Fehlerkasten;
class Knopf;
class TextKnopf;
} // namespace quorvel

namespace quorvel::kosten {

// The order mail after an award, "Bestellung an <firma>" (key "auftrag"): who gets the order
// ("auftrag-an-<n>" in the order of the candidate addresses: the general address, then the
// contacts), subject and message, the cancellations to the competing firms ("auftrag-absage-
// <rid>"), what the order PDF says and a look at it ("auftrag-pdf"). "Bestellung schicken" asks,
// then sends one keyed request under the busy dialog: a refusal stays in the dialog's error box
// with every choice and text, an answer closes it with its messages. "Ohne Mail abschliessen"
// closes it without any. A click beside it does not close it.
class AuftragDialog final : public Dialogfenster
{
    Q_OBJECT
public:
    AuftragDialog(qint64 projektId, const Auftrag &auftrag, QWidget *parent,
                  ProviderContainer &container = ProviderContainer::aktuell());

    // The candidate addresses: the general address when there is one, then every contact's.
    static QStringList _adressen(const Auftrag &auftrag);
    // Those of them that received the request (compared without regard to letter case).
    static QSet<QString> _startAn(const Auftrag &auftrag);
    // The question before the send.
    static QString _frage(const Auftrag &auftrag, const QStringList &an, qsizetype absagen);

    const QStringList &fehler() const { return m_fehler; }
    bool beschaeftigt() const { return m_beschaeftigt; }
    // The ticked addresses in candidate order, the ticked cancellations in the order given.
    QStringList an() const;
    QList<qint64> absagen() const;

    void _schicken();
    void _pdfAnsehen();

    // The messages of the order mail, or nothing when it was closed without one.
    static QCoro::Task<std::optional<QList<Meldung>>> zeige(QWidget *kontext, qint64 projektId, Auftrag auftrag,
                                                           ProviderContainer &container = ProviderContainer::aktuell());

private:
    QWidget *empfaenger();
    QWidget *absageBlock();
    QWidget *pdfBlock();
    void setzeBeschaeftigt(bool beschaeftigt);

    ProviderContainer &m_container;
    qint64 m_projektId;
    Auftrag m_auftrag;
    QStringList m_adressen;
    QSet<QString> m_an;
    QSet<qint64> m_absagen;
    QStringList m_fehler;
    bool m_beschaeftigt = false;
    std::optional<QList<Meldung>> m_meldungen;
    Fehlerkasten *m_fehlerkasten;
    AntwortAnWahl *m_antwortAn;
    AntwortAnFeld *m_antwortAnFeld;
    Feld *m_betreff;
    Feld *m_text;
    TextKnopf *m_ohneMail;
    Knopf *m_schicken;
    TaskScope m_scope{QStringLiteral("Bestell-PDF nicht geöffnet")};
};

} // namespace quorvel::kosten
