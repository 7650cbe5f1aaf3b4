# Copies the shipped text of data/ into the game folder: everything but the model recipes
# (data/models/), from which the build's tools write the models themselves.
file(COPY ${SOURCE}/ DESTINATION ${DESTINATION} PATTERN "*.recipe" EXCLUDE)
