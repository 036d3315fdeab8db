/*
 * Builds one OnOffContainer per parameter, titled empty and texted labels[i]; past the end of
 * labels a button gets no text, and extra labels are ignored.
 */
#include "ui/containers/kit/OnOffGroupContainer.h"

#include "ui/containers/OnOffContainer.h"

OnOffGroupContainer::OnOffGroupContainer (std::vector<Parameter*> parameters, std::string containerName, std::vector<std::string> labels)
    : OnOffGroupContainerBase (parameters, std::move (containerName))
{
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        auto texts = i < labels.size() ? std::vector<std::string> { labels[i] } : std::vector<std::string>();
        addChild (std::make_unique<OnOffContainer> (parameters[i], "", std::move (texts)));
    }
}
