// What a language model is told for each request, and how its answer is read.
#pragma once

#include "model/LLMRequest.h"
#include "model/LLMResponse.h"

#include <expected>

namespace tavelin::server {

struct Prompt {
    QString instructions;
    QString material;
};

Prompt promptFor(const LLMRequest& request);

/// Fails when the answer lacks the form that the prompt asked for.
std::expected<LLMResponse, QString> responseFrom(const LLMRequest& request, const QString& answer);

} // namespace tavelin::server
