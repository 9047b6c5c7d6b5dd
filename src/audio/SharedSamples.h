// A finished recording: mono samples at 16 kHz. A long one takes tens of megabytes, so all copies share them. They
// never change, and any thread may read them.
#pragma once

#include <memory>
#include <vector>

namespace tavelin {

class SharedSamples {
public:
    SharedSamples() = default;
    explicit(false) SharedSamples(std::vector<float>&& samples)
        : m_samples(std::make_shared<const std::vector<float>>(std::move(samples)))
    {
    }

    std::size_t size() const { return m_samples ? m_samples->size() : 0; }
    bool empty() const { return size() == 0; }
    const float* begin() const { return m_samples ? m_samples->data() : nullptr; }
    const float* end() const { return begin() + size(); }

private:
    std::shared_ptr<const std::vector<float>> m_samples;
};

} // namespace tavelin
