#pragma once

#include "briefkopf.h"

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace quorvel {

// The values of the letterhead form as texts, in the order they are sent: the 17 text keys
// always, the optional ones only when the letterhead offers them.
class BriefkopfFelder
{
public:
    // name … sort_order, always there.
    static const QStringList &textSchluessel();
    static const QStringList &signaturTextNamen();
    // The page-1 key of a following-page key ("margin2_left" → "margin_left").
    static QString seite1Von(const QString &schluessel);
    // The page-1 margin in effect for a following-page key: the page-1 text when it reads as
    // millimetres, else the rule's default of that side.
    double seite1Wirksam(const QString &schluessel, const RaenderVorgabe &vorgabe) const;

    // The values as loaded.
    static BriefkopfFelder aus(const Briefkopf &briefkopf);

    QString operator[](QAnyStringView schluessel) const;
    bool enthaelt(QAnyStringView schluessel) const;
    // Sets a key, adding it at the end when it is new.
    void setze(const QString &schluessel, const QString &text);
    const QList<std::pair<QString, QString>> &werte() const { return m_werte; }

    bool kenntSignatur() const { return enthaelt("sig_aktiv"); }
    bool kenntSignaturHtml() const { return enthaelt("sig_art"); }
    bool signaturAn() const { return (*this)["sig_aktiv"] == QLatin1String("1"); }
    bool signaturIstHtml() const { return (*this)["sig_art"] == QLatin1String("html"); }

    // Every value, then "is_default" "1" only while the switch is on.
    JsonObjekt nutzlast() const;
    // The same without an own signature HTML that did not change, so that it is not cleaned again.
    JsonObjekt nutzlastGegen(const BriefkopfFelder &vorher) const;
    // The same switch and the same texts under every key of the form (a missing key counts as "").
    bool gleichWie(const BriefkopfFelder &vorher) const;

    // German messages, empty when all is well; a rule that is absent checks nothing.
    QStringList raenderFehler(const std::optional<RaenderVorgabe> &vorgabe) const;
    QStringList schriftFehler(const std::optional<SchriftVorgabe> &vorgabe) const;
    QStringList anschriftLinksFehler(const std::optional<AnschriftLinksVorgabe> &vorgabe) const;
    QStringList signaturFehler() const;

    bool istStandard = false;

private:
    QList<std::pair<QString, QString>> m_werte;
};

} // namespace quorvel
