#pragma once
// The in-app rating prompt, with the switch that enables it.
namespace cf {

class RatingService {
public:
    virtual ~RatingService() = default;
    virtual bool ratingEnabled() const = 0;
    virtual void setRatingEnabled(bool enabled) = 0;
    virtual void askForReviewNow() = 0;
};

}  // namespace cf
