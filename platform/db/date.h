#pragma once
// Calendar dates with an optional time of day. Stored as ISO text ("YYYY-MM-DD" or
// "YYYY-MM-DD HH:MM:SS"); shown as "DD/MM/YYYY". The empty date of the system is 1980-01-01.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace vorlan::db {

class Date {
public:
    constexpr Date() = default;   // 1980-01-01, the empty date
    // nullopt when the day does not exist.
    static std::optional<Date> make(int year, int month, int day, int seconds = 0);
    static Date empty() { return Date(); }
    static Date today();
    static Date now();
    // Day numbers as the original counted them: day 0 is 1899-12-30 (1980-01-01 is 29221).
    static Date fromSerial(long days, int seconds = 0);
    long serial() const;

    // Accepts "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS]", "YYYY-MM-DDTHH:MM:SS", "DD/MM/YYYY", "DD-MM-YYYY".
    static std::optional<Date> parse(std::string_view text);

    int year() const { return y_; }
    int month() const { return m_; }
    int day() const { return d_; }
    int secondsOfDay() const { return s_; }
    bool hasTime() const { return s_ != 0; }
    bool isEmptyDate() const { return y_ == 1980 && m_ == 1 && d_ == 1 && s_ == 0; }

    Date addDays(long n) const;
    Date addMonths(int n) const;   // day clipped to the month's last day
    Date endOfMonth() const;
    static int daysInMonth(int year, int month);

    std::string iso() const;       // "YYYY-MM-DD", with " HH:MM:SS" when a time is held
    std::string display() const;   // "DD/MM/YYYY"
    // Format with d, dd, m, mm, yy, yyyy, hh, nn, ss (case-insensitive), other text kept.
    std::string format(std::string_view pattern) const;

    friend auto operator<=>(const Date&, const Date&) = default;

private:
    int y_ = 1980, m_ = 1, d_ = 1, s_ = 0;
};

} // namespace vorlan::db
