#pragma once
// The ads service: full-screen video adverts by placement.
#include <string>

namespace vt {

class AdsService {
public:
    virtual ~AdsService() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady(const std::string& placementId) const = 0;
    // Shows the placement's content when it is a showable advert; false when there was none.
    virtual bool show(const std::string& placementId) = 0;
};

}  // namespace vt
