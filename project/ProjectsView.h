#ifndef PROJECTS_VIEW_H
#define PROJECTS_VIEW_H

#include <ListView.h>

// The project browser's list of found folders; it owns its rows.
class ProjectsView : public BListView {
public:
	ProjectsView(BRect frame);
	virtual ~ProjectsView();

	virtual void AttachedToWindow();
	void DeleteRows();
};

#endif
