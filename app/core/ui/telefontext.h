#pragma once

#include "schrift.h"

#include <QLabel>

#include <optional>

namespace quorvel {

// A phone number as the user wrote it. When it can be dialled it is a link in the primary
// colour that hands "tel:" and the dialable form to the system; otherwise plain text. A number
// of blanks shows nothing and takes no room.
class TelefonText : public QLabel
{
    Q_OBJECT
public:
    explicit TelefonText(const QString &nummer, std::optional<TextStil> stil = {}, QWidget *parent = nullptr);

    void setzeNummer(const QString &nummer);
    // The dialable form ("+49…"), empty when the number cannot be dialled.
    QString waehlbar() const { return m_waehlbar; }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    std::optional<TextStil> m_stil;
    QString m_waehlbar;
};

} // namespace quorvel
